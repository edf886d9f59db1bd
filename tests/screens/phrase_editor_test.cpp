// The phrase editor on the scripted console: its screen, confirm, cancel and F1.
#include <optional>
#include <string>
#include <vector>

#include "phrase/phrase_screens.h"
#include "support/harness.h"
#include "support/list_support.h"
#include "support/phrase_steps.h"

using testing_support::Harness;
using testing_support::Keys;
using testing_support::help_page_row1;
using testing_support::steps_until;
using namespace console;
using session::Step;

namespace {

// A phrase on screen with a list tied to a file, as the editor finds it.
void with_list_and_file(Harness& h, const std::string& phrase) {
  h.session.folder.file_count = 3;
  testing_support::set_list(h.session, phrase, {"MONDO CIAO"});
  // This state counts as tied, and the list has one entry, so a confirmed edit has both a tie to
  // cut and a list to empty, while a cancelled one must leave both alone.
  h.session.list_file = session::ListFile::EarlierInFile;
  h.session.file = {"prova.ana"};
}

// The completion screen on the anagram just finished.
const session::step::CompletionScreen kDone{{false, {"MONDO CIAO", ""}}};

// Opens the editor on the session's phrase, as every screen does; true when it returned before
// the scripted keys ran out.
bool edit(Harness& h) {
  return testing_support::returns([&] { phrase::edit_phrase(h.p); });
}

void expect_editor_frame(const Harness& h) {
  EXPECT_EQ(h.trimmed(1), "      MODIFICA LA FRASE !");
  EXPECT_EQ(h.fg(1, 1), 31);
  // The title text ends at column 25, but its background runs on to column 30.
  EXPECT_EQ(h.bg(1, 30), 1);
  EXPECT_EQ(h.bg(1, 31), 0);
  const char* const lines[] = {
      "---- Usa i tasti-cursore per spostarti lungo la frase",
      "---- [HOME] --> inizio frase; [END] --> fine frase",
      "---- [BACKSPACE] cancella PRIMA del cursore",
      "---- [CANC] cancella SOTTO il cursore",
      "---- Inserisci solo LETTERE o SPAZI (PRIMA del cursore)",
      "",
      "Infine: premi [INVIO] per confermare la modifica,",
      "o [ESC] per annullarla e tornare al menu precedente",
  };
  // The eight lines fill rows 15 to 22; the empty string stands for row 20, which must be blank.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.trimmed(15 + i), lines[i]);
  EXPECT_EQ(h.fg(15, 1), 14);
  EXPECT_EQ(h.fg(22, 1), 14);
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
}

// Besides the position, the cursor must be visible and underlined, since the screen the editor was
// opened from may have left it otherwise.
void expect_cursor(const Harness& h, int row, int col) {
  const Cursor& c = h.con.screen().cursor();
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.shape, CursorShape::Underline);
  EXPECT_EQ(c.row, row);
  EXPECT_EQ(c.col, col);
}

}  // namespace

TEST(PhraseEditor, OpensFromThePhraseMenuWithTheFullScreen) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  // The editor is the third entry of the phrase menu. The script ends once it is open, so the run
  // stops with the editor still on screen.
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  h.run(session::step::PhraseScreen{});
  expect_editor_frame(h);
  EXPECT_EQ(h.trimmed(6), "CIAO MONDO");
  EXPECT_EQ(h.fg(6, 1), 15);
  EXPECT_EQ(h.trimmed(7), "");
  // Rows 2 and 12 carry the heading and the phrase on the phrase screen, so finding them blank
  // shows that the editor cleared what was there.
  for (int r : {2, 3, 4, 5, 8, 12}) EXPECT_EQ(h.trimmed(r), "") << r;
  expect_cursor(h, 6, 1);
}

TEST(PhraseEditor, RedrawsTheTextAfterEveryChange) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  // END stands on the last letter, so DELETE leaves "CIAO MOND". HOME and RIGHT move to the I,
  // BACKSPACE removes the C, and "ra" goes in before the cursor as capitals, giving "RAIAO MOND"
  // with the cursor on column 3.
  h.key(KeyName::End).key(KeyName::Delete).key(KeyName::Home).key(KeyName::Right).key(KeyName::Backspace).type("ra");
  edit(h);
  EXPECT_EQ(h.trimmed(6), "RAIAO MOND");
  expect_cursor(h, 6, 3);
}

TEST(PhraseEditor, SecondRowTakesCharactersFrom81) {
  const std::string long_phrase = std::string(79, 'A') + " " + std::string(20, 'B');
  Harness h;
  with_list_and_file(h, long_phrase);
  // The phrase has 100 characters, and the last one falls on column 20 of the second row. The
  // blank at character 80 ends the first row, where trimmed drops it.
  h.key(KeyName::End);
  edit(h);
  EXPECT_EQ(h.trimmed(6), std::string(79, 'A'));
  EXPECT_EQ(h.trimmed(7), std::string(20, 'B'));
  expect_cursor(h, 7, 20);
}

TEST(PhraseEditor, CursorStaysOnScreenWhenTheRowsAreFull) {
  Harness h;
  with_list_and_file(h, std::string(120, 'A'));
  // RIGHT after END moves past the last letter, so typing appends. Two rows hold 160 characters:
  // of the 50 typed, 40 fit after the 120 already there and 10 are refused. The cursor then has no
  // free column to stand on and stays on column 80.
  h.key(KeyName::End).key(KeyName::Right).type(std::string(50, 'z')).key(KeyName::Right);
  edit(h);
  EXPECT_EQ(h.trimmed(7), std::string(40, 'A') + std::string(40, 'Z'));
  EXPECT_EQ(h.trimmed(8), "");
  expect_cursor(h, 7, 80);
  EXPECT_EQ(h.con.beeps(), 0);  // refused silently
}

TEST(PhraseEditor, ShorterTextLeavesNothingBehind) {
  // The workbench blanks only 40 columns for a short phrase; the editor's rows are blanked
  // across the whole width.
  Harness h;
  with_list_and_file(h, "CIAO");
  // The text grows to 54 characters and shrinks back to 44, so columns 45 to 54 must be wiped,
  // beyond the 40 a short phrase would get.
  h.key(KeyName::End).key(KeyName::Right).type(std::string(50, 'x')).key(KeyName::Backspace, 10);
  edit(h);
  EXPECT_EQ(h.trimmed(6), "CIAO" + std::string(40, 'X'));
}

TEST(PhraseEditor, EscapeAfterChangesRestoresEverything) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::Right).key(KeyName::Delete).type("  xy").key(KeyName::End).key(KeyName::Backspace).key(KeyName::Escape);
  // An empty result means cancelled; the caller then decides which screen comes next.
  EXPECT_EQ(phrase::edit_phrase(h.p), std::nullopt);
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
  EXPECT_EQ(h.session.list.count(), 1);
  EXPECT_EQ(h.session.list_file, session::ListFile::EarlierInFile);
  EXPECT_EQ(h.trimmed(1), "");  // cleared for the screen that follows
  EXPECT_EQ(h.trimmed(6), "");
}

// One dispatch covers both the opening screen and the editor, so its result is the step that
// follows the edit. Confirming leads to the phrase screen from every opener, while cancelling
// leads back to where the edit began.
TEST(PhraseEditor, CancelledGoesBackToItsScreenAndConfirmedToThePhraseScreen) {
  struct Opener {
    const char* what;
    Step step;
    Keys keys;  // from the screen into the editor
    // The step after a cancelled edit; nothing: the workbench takes over again.
    std::optional<Step> cancelled;
  };
  const Opener openers[] = {
      {"phrase screen", session::step::PhraseScreen{}, Keys().key(KeyName::Down, 2).key(KeyName::Enter),
       session::step::PhraseScreen{}},
      {"workbench", session::step::Workbench{}, Keys().text("m").key(KeyName::CtrlEnter), std::nullopt},
      {"completion screen", kDone, Keys().key(KeyName::Up).key(KeyName::Enter), kDone},
  };
  // Changes, then ESC; or blanks round the phrase and a run of them, then ENTER.
  const Keys changed_then_cancel =
      Keys().key(KeyName::Right).key(KeyName::Delete).text("  xy").key(KeyName::End).key(KeyName::Backspace).key(
          KeyName::Escape);
  // The keys turn the phrase into "  CIAO   MONDO  ": two blanks in front, two more beside the one
  // in the middle, and two at the end. The session must still end up with "CIAO MONDO".
  const Keys blanks_then_confirm = Keys()
                                       .text("  ")
                                       .key(KeyName::Right, 4)
                                       .text("  ")
                                       .key(KeyName::End)
                                       .key(KeyName::Right)
                                       .text("  ")
                                       .key(KeyName::Enter);
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.what);
    Harness cancel;
    with_list_and_file(cancel, "CIAO MONDO");
    cancel.keys(o.keys).keys(changed_then_cancel);
    std::optional<Step> next;
    // When the workbench takes over again it waits for more keys and dispatch does not return.
    // next then stays empty and returned is false, which is what an opener without a cancelled
    // step expects.
    const bool returned = testing_support::returns([&] { next = app::dispatch(cancel.p, o.step); });
    EXPECT_EQ(next, o.cancelled);
    EXPECT_EQ(returned, o.cancelled.has_value());
    // With no key left over, the whole script was read, so the edit really was opened, changed and
    // cancelled.
    EXPECT_EQ(cancel.con.keys_left(), 0u);
    EXPECT_EQ(cancel.session.phrase(), "CIAO MONDO");
    EXPECT_EQ(cancel.session.list.count(), 1);
    EXPECT_TRUE(cancel.session.tied());
    if (!o.cancelled) {
      EXPECT_EQ(cancel.trimmed(6), "M");  // the anagram as it was
    }

    Harness confirm;
    with_list_and_file(confirm, "CIAO MONDO");
    confirm.keys(o.keys).keys(blanks_then_confirm);
    EXPECT_EQ(app::dispatch(confirm.p, o.step), session::step::PhraseScreen{});
    EXPECT_EQ(confirm.session.phrase(), "CIAO MONDO");  // in normal form again
    // The phrase comes out the same as before, yet confirming still drops the list and the tie.
    EXPECT_EQ(confirm.session.list.count(), 0);
    EXPECT_FALSE(confirm.session.tied());
  }
}

TEST(PhraseEditor, ConfirmedTextHasItsRunsOfBlanksMerged) {
  Harness h;
  h.type("  ").key(KeyName::Right, 4).type("  ").key(KeyName::End).key(KeyName::Right).type("  ").key(KeyName::Enter);
  // The editor itself only merges runs, so one blank survives at either end. Those are removed
  // later, on the way into the session, as the confirmed edits above show.
  EXPECT_EQ(phrase::run_phrase_editor(h.p, "CIAO MONDO"), " CIAO MONDO ");
  EXPECT_EQ(h.trimmed(1), "");  // cleared for the screen that follows
}

TEST(PhraseEditor, EscapeBackToThePhraseScreenRedrawsIt) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::Down, 2).key(KeyName::Enter).type("q").key(KeyName::Escape);
  const app::RunResult r = h.run(session::step::PhraseScreen{});
  EXPECT_EQ(r.last_step, session::step::PhraseScreen{});
  // The blank does not count as a letter: four and five make 9.
  EXPECT_EQ(h.trimmed(2), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.trimmed(12), "CIAO MONDO");
  EXPECT_EQ(h.trimmed(20), "");  // still tied to the file: no save on offer
}

TEST(PhraseEditor, EnterWithoutChangeEmptiesTheListAndCutsTheFile) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::Down, 2).key(KeyName::Enter).key(KeyName::Enter);
  // The first step is the phrase screen the editor was opened from, the second the one that
  // follows the confirmed edit. The script runs out there, so Exit is not reached.
  const auto steps = steps_until(h, session::step::PhraseScreen{}, session::step::Exit{});
  EXPECT_EQ(steps, (std::vector<Step>{session::step::PhraseScreen{}, session::step::PhraseScreen{}}));
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, session::ListFile::Empty);
  EXPECT_EQ(h.trimmed(1), "");
  EXPECT_EQ(h.trimmed(2), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.trimmed(12), "CIAO MONDO");
  EXPECT_EQ(h.trimmed(20), "   Salva la frase in un file");  // on offer again
}

TEST(PhraseEditor, ConfirmedTextThatFailsTheChecksLosesTheListAllTheSame) {
  struct Case {
    const char* what;
    Keys keys;
    Step end;
    bool too_long;
  };
  // The cursor stands after the last letter, so ten BACKSPACEs empty "CIAO MONDO" and typed text
  // is appended to its ten characters: 111 more make 121, one over the limit, and 110 make exactly
  // 120, which is accepted.
  const Keys at_end = Keys().key(KeyName::End).key(KeyName::Right);
  const Case cases[] = {
      {"emptied", Keys(at_end).key(KeyName::Backspace, 10), session::step::RestartFromStart{}, false},
      {"blanks only", Keys(at_end).key(KeyName::Backspace, 10).text("   "), session::step::RestartFromStart{},
       false},
      {"121 characters", Keys(at_end).text(std::string(111, 'e')), session::step::RestartFromStart{}, true},
      {"120 characters", Keys(at_end).text(std::string(110, 'e')), session::step::PhraseScreen{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    with_list_and_file(h, "CIAO MONDO");
    h.keys(c.keys).key(KeyName::Enter).type("x");
    // The edit hands back a step even for text that will be refused. Confirming has already
    // emptied the list by then, and following the steps from here shows whether the text passes.
    const std::optional<Step> next = phrase::edit_phrase(h.p);
    ASSERT_TRUE(next.has_value());
    const auto steps = steps_until(h, *next, session::step::RestartFromStart{});
    // The stopping step is part of the recorded steps, so a refused text ends with
    // RestartFromStart and an accepted one with the phrase screen.
    EXPECT_EQ(steps.back(), c.end);
    EXPECT_EQ(h.session.list.count(), 0);
    EXPECT_EQ(h.session.list_file, session::ListFile::Empty);
    // Comparing the two truth values checks both ways: the message must appear for 121 characters
    // and must be absent in the other cases.
    EXPECT_EQ(h.trimmed(17) == "Troppo LUNGA (> 120 caratteri) ! Premi un tasto", c.too_long);
  }
}

TEST(PhraseEditor, F1ShowsPage13AndRedrawsWithTheEditKept) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  // The script stops at F1, which leaves the help page on screen to be checked. The second harness
  // repeats the same keys and goes on from there.
  h.key(KeyName::Right, 2).type("x").key(KeyName::F1);
  edit(h);
  EXPECT_EQ(h.con.screen().row_text(1), help_page_row1(help::HelpPage::PhraseEditor));

  Harness h2;
  with_list_and_file(h2, "CIAO MONDO");
  // The "x" makes "CIXAO MONDO" with the cursor on column 4. DELETE only closes the help page, and
  // RIGHT then moves to column 5, so both the text and the cursor survived the redraw.
  h2.key(KeyName::Right, 2).type("x").key(KeyName::F1).key(KeyName::Delete).key(KeyName::Right);
  edit(h2);
  expect_editor_frame(h2);
  EXPECT_EQ(h2.trimmed(6), "CIXAO MONDO");  // the key that closed the page did nothing
  expect_cursor(h2, 6, 5);
  // Until ENTER the changes live in the editor alone, and the session keeps the old phrase.
  EXPECT_EQ(h2.session.phrase(), "CIAO MONDO");
}
