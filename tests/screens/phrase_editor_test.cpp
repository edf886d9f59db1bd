// The phrase editor on the scripted console: its screen, confirm, cancel and F1.
#include <string>
#include <vector>

#include "app/menu.h"
#include "phrase/phrase.h"
#include "support/harness.h"
#include "support/phrase_steps.h"

using testing_support::Harness;
using testing_support::help_page_row1;
using testing_support::steps_until;
using namespace console;
using app::Step;

namespace {

// A phrase on screen with a list tied to a file, as the editor finds it.
void with_list_and_file(Harness& h, const std::string& phrase, int edit_return = 1) {
  app::FILL_MENU_TEXTS(h.st);
  h.st.CLEAR_WIDTH = 1;
  h.st.FILE_COUNT = 3;
  h.st.PHRASE = phrase;
  h.st.ANAGRAM_LIST[0] = phrase;
  h.st.ANAGRAM_LIST[1] = "MONDO CIAO";
  h.st.LIST_COUNT = 1;
  h.st.LIST_STATE = 1;
  h.st.FILE_STATE = 1;
  h.st.FILE_NAME = "prova.ana";
  h.st.EDIT_RETURN = edit_return;
}

void expect_editor_frame(const Harness& h) {
  EXPECT_EQ(h.trimmed(1), "      MODIFICA LA FRASE !");
  EXPECT_EQ(h.fg(1, 1), 31);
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
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.trimmed(15 + i), lines[i]);
  EXPECT_EQ(h.fg(15, 1), 14);
  EXPECT_EQ(h.fg(22, 1), 14);
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
}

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
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  const auto steps = steps_until(h, Step::PhraseScreen, Step::Exit);
  EXPECT_EQ(steps.back(), Step::PhraseEditor);
  expect_editor_frame(h);
  EXPECT_EQ(h.trimmed(6), "CIAO MONDO");
  EXPECT_EQ(h.fg(6, 1), 15);
  EXPECT_EQ(h.trimmed(7), "");
  for (int r : {2, 3, 4, 5, 8, 12}) EXPECT_EQ(h.trimmed(r), "") << r;
  expect_cursor(h, 6, 1);
}

TEST(PhraseEditor, RedrawsTheTextAfterEveryChange) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::End).key(KeyName::Delete).key(KeyName::Home).key(KeyName::Right).key(KeyName::Backspace).type("ra");
  h.run(Step::PhraseEditor);
  EXPECT_EQ(h.trimmed(6), "RAIAO MOND");
  expect_cursor(h, 6, 3);
}

TEST(PhraseEditor, SecondRowTakesCharactersFrom81) {
  const std::string long_phrase = std::string(79, 'A') + " " + std::string(20, 'B');
  Harness h;
  with_list_and_file(h, long_phrase);
  h.key(KeyName::End);
  h.run(Step::PhraseEditor);
  EXPECT_EQ(h.trimmed(6), std::string(79, 'A'));
  EXPECT_EQ(h.trimmed(7), std::string(20, 'B'));
  expect_cursor(h, 7, 20);
}

TEST(PhraseEditor, CursorStaysOnScreenWhenTheRowsAreFull) {
  Harness h;
  with_list_and_file(h, std::string(120, 'A'));
  h.key(KeyName::End).key(KeyName::Right).type(std::string(50, 'z')).key(KeyName::Right);
  h.run(Step::PhraseEditor);
  EXPECT_EQ(h.trimmed(7), std::string(40, 'A') + std::string(40, 'Z'));
  EXPECT_EQ(h.trimmed(8), "");
  expect_cursor(h, 7, 80);
  EXPECT_EQ(h.con.beeps(), 0);  // refused silently
}

TEST(PhraseEditor, ShorterTextLeavesNothingBehindAfterANarrowClearWidth) {
  // The workbench narrows the clearing to 40 columns for a short phrase; the editor's rows
  // must still be blanked across the whole width.
  Harness h;
  with_list_and_file(h, "CIAO", 2);
  h.st.CLEAR_WIDTH = 0;
  h.key(KeyName::End).key(KeyName::Right).type(std::string(50, 'x')).key(KeyName::Backspace, 10);
  h.run(Step::PhraseEditor);
  EXPECT_EQ(h.trimmed(6), "CIAO" + std::string(40, 'X'));
}

TEST(PhraseEditor, EscapeAfterChangesRestoresEverything) {
  for (auto [edit_return, next] : {std::pair{1, Step::PhraseScreen}, std::pair{2, Step::WorkbenchRedraw},
                                   std::pair{3, Step::CompletionScreen}}) {
    SCOPED_TRACE(edit_return);
    Harness h;
    with_list_and_file(h, "CIAO MONDO", edit_return);
    h.key(KeyName::Right).key(KeyName::Delete).type("  xy").key(KeyName::End).key(KeyName::Backspace).key(KeyName::Escape);
    EXPECT_EQ(phrase::PHRASE_EDITOR(h.p), next);
    EXPECT_EQ(h.st.PHRASE, "CIAO MONDO");
    EXPECT_EQ(h.st.ANAGRAM_LIST[0], "CIAO MONDO");
    EXPECT_EQ(h.st.LIST_COUNT, 1);
    EXPECT_EQ(h.st.LIST_STATE, 1);
    EXPECT_EQ(h.st.FILE_STATE, 1);
    EXPECT_EQ(h.st.EDIT_RETURN, edit_return);
    EXPECT_EQ(h.trimmed(1), "");  // cleared for the screen that follows
    EXPECT_EQ(h.trimmed(6), "");
  }
}

TEST(PhraseEditor, EscapeBackToThePhraseScreenRedrawsIt) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::Down, 2).key(KeyName::Enter).type("q").key(KeyName::Escape);
  const app::RunResult r = h.run(Step::PhraseScreen);
  EXPECT_EQ(r.last_step, Step::PhraseScreen);
  EXPECT_EQ(h.trimmed(2), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.trimmed(12), "CIAO MONDO");
  EXPECT_EQ(h.trimmed(20), "");  // still tied to the file: no save on offer
}

TEST(PhraseEditor, EnterWithoutChangeEmptiesTheListAndCutsTheFile) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::Down, 2).key(KeyName::Enter).key(KeyName::Enter);
  const auto steps = steps_until(h, Step::PhraseScreen, Step::Exit);
  EXPECT_EQ(steps, (std::vector<Step>{Step::PhraseScreen, Step::PhraseEditor, Step::Renormalise,
                                      Step::PhraseScreen}));
  EXPECT_EQ(h.st.PHRASE, "CIAO MONDO");
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.LIST_STATE, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.st.EDIT_RETURN, 1);  // set again by the phrase screen
  EXPECT_EQ(h.trimmed(1), "");
  EXPECT_EQ(h.trimmed(2), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.trimmed(12), "CIAO MONDO");
  EXPECT_EQ(h.trimmed(20), "   Salva la frase in un file");  // on offer again
}

TEST(PhraseEditor, ConfirmedTextIsTrimmedAndCollapsed) {
  for (int edit_return : {1, 2, 3}) {  // a confirmed edit always goes to the normal form
    SCOPED_TRACE(edit_return);
    Harness h;
    with_list_and_file(h, "CIAO MONDO", edit_return);
    h.type("  ").key(KeyName::Right, 4).type("  ").key(KeyName::End).key(KeyName::Right).type("  ").key(KeyName::Enter);
    EXPECT_EQ(phrase::PHRASE_EDITOR(h.p), Step::Renormalise);
    EXPECT_EQ(h.st.PHRASE, " CIAO MONDO ");  // runs merged by the editor
    EXPECT_EQ(h.st.EDIT_RETURN, 4);
    EXPECT_EQ(phrase::RENORMALISE(h.p), Step::PhraseScreen);
    EXPECT_EQ(h.st.PHRASE, "CIAO MONDO");
  }
}

TEST(PhraseEditor, ConfirmedTextThatFailsTheChecksLosesTheListAllTheSame) {
  using testing_support::Keys;
  struct Case {
    const char* what;
    Keys keys;
    Step end;
    bool too_long;
  };
  const Keys at_end = Keys().key(KeyName::End).key(KeyName::Right);
  const Case cases[] = {
      {"emptied", Keys(at_end).key(KeyName::Backspace, 10), Step::RestartFromStart, false},
      {"blanks only", Keys(at_end).key(KeyName::Backspace, 10).text("   "), Step::RestartFromStart, false},
      {"121 characters", Keys(at_end).text(std::string(111, 'e')), Step::RestartFromStart, true},
      {"120 characters", Keys(at_end).text(std::string(110, 'e')), Step::PhraseScreen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    with_list_and_file(h, "CIAO MONDO");
    h.keys(c.keys).key(KeyName::Enter).type("x");
    const auto steps = steps_until(h, Step::PhraseEditor, Step::RestartFromStart);
    EXPECT_EQ(steps.back(), c.end);
    EXPECT_EQ(h.st.LIST_COUNT, 0);
    EXPECT_EQ(h.st.LIST_STATE, 0);
    EXPECT_EQ(h.st.FILE_STATE, 0);
    EXPECT_EQ(h.trimmed(17) == "Troppo LUNGA (> 120 caratteri) ! Premi un tasto", c.too_long);
  }
}

TEST(PhraseEditor, F1ShowsPage13AndRedrawsWithTheEditKept) {
  Harness h;
  with_list_and_file(h, "CIAO MONDO");
  h.key(KeyName::Right, 2).type("x").key(KeyName::F1);
  h.run(Step::PhraseEditor);
  EXPECT_EQ(h.con.screen().row_text(1), help_page_row1(13));

  Harness h2;
  with_list_and_file(h2, "CIAO MONDO");
  h2.key(KeyName::Right, 2).type("x").key(KeyName::F1).key(KeyName::Delete).key(KeyName::Right);
  h2.run(Step::PhraseEditor);
  expect_editor_frame(h2);
  EXPECT_EQ(h2.trimmed(6), "CIXAO MONDO");  // the key that closed the page did nothing
  expect_cursor(h2, 6, 5);
  EXPECT_EQ(h2.st.PHRASE, "CIAO MONDO");
}
