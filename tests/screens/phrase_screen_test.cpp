// The new-phrase entry screen and the phrase screen with its menu, on the scripted console.
#include <string>
#include <vector>

#include "phrase/phrase_screens.h"
#include "support/files_support.h"
#include "support/harness.h"
#include "support/phrase_steps.h"
#include "frame/prompt.h"

using testing_support::Harness;
using testing_support::help_page_row1;
using testing_support::steps_until;
using namespace console;
using session::Step;

namespace {

// The state start-up leaves behind, for runs that begin at a later step.
void started(Harness& h) {
  // Three files is well under the 90 at which the phrase menu drops its save entry, so a test that
  // keeps this count sees the entry unless its list is in a file.
  h.session.folder.file_count = 3;
}

const char* const kCountLine12 = "La frase da anagrammare ( 12 lettere) è:";
const char* const kTooLong = "Troppo LUNGA (> 120 caratteri) ! Premi un tasto";

// The rows are fixed, whatever the length of the reply above them. The highlight must be on the
// first entry, so call this on a freshly drawn menu and not after an arrow key.
void expect_phrase_menu(const Harness& h, bool with_save) {
  EXPECT_EQ(h.trimmed(15), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(h.trimmed(17), "   Anagramma la frase");
  EXPECT_EQ(h.bg(17, 4), 15);  // the first entry highlighted
  EXPECT_EQ(h.trimmed(18), "   Riparti dall'inizio");
  EXPECT_EQ(h.trimmed(19), "   Modifica la frase iniziale");
  // Without the save entry the row is checked to be blank, which also catches an entry left over
  // from an earlier drawing.
  EXPECT_EQ(h.trimmed(20), with_save ? "   Salva la frase in un file" : "");
  EXPECT_EQ(h.trimmed(21), "");
}

}  // namespace

TEST(PhraseEntry, ShowsItsTextsAndAVisiblePrompt) {
  Harness h;
  started(h);
  // No Enter follows, so the run stops with the prompt still waiting, and the screen and cursor
  // can be looked at in that state.
  h.type("ciao");
  h.run(session::step::PhraseEntry{});
  EXPECT_EQ(h.trimmed(1), "          NUOVA FRASE DA ANAGRAMMARE !");
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.bg(1, 1), 1);
  EXPECT_EQ(h.bg(1, 48), 1);   // the heading's trailing blanks are part of the bar
  EXPECT_EQ(h.bg(1, 49), 0);
  EXPECT_EQ(h.trimmed(2), "");
  EXPECT_EQ(h.trimmed(3), "Inserisci la parola o frase da anagrammare,");
  EXPECT_EQ(h.trimmed(4), "sostituendo le eventuali lettere accentate (àèéòìù) con le corrispondenti");
  EXPECT_EQ(h.trimmed(5), "senza l'accento. I caratteri NON alfabetici e gli spazi in eccesso");
  // trimmed() drops trailing blanks, so only the colour can show this one: the text is 66
  // characters long and the blank stands in column 67.
  EXPECT_EQ(h.fg(5, 67), 14);  // its trailing blank, printed as part of the text
  EXPECT_EQ(h.trimmed(6), "verranno eliminati.");
  EXPECT_EQ(h.trimmed(7), "Per ripartire dall'inizio, premi solo [INVIO] !");
  // Column 48 is again a trailing blank, after a text of 47 characters.
  EXPECT_EQ(h.fg(7, 48), 14);
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(h.fg(r, 1), 14);
    EXPECT_EQ(h.bg(r, 1), 0);
  }
  EXPECT_EQ(h.trimmed(8), "");
  EXPECT_EQ(h.trimmed(9), "? ciao");
  EXPECT_EQ(h.fg(9, 1), 15);
  EXPECT_EQ(h.fg(9, 3), 15);
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  const Cursor& c = h.con.screen().cursor();
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.shape, CursorShape::Underline);
  EXPECT_EQ(c.row, 9);
  // The "? " takes columns 1 and 2 and "ciao" columns 3 to 6, so the next character would go in
  // column 7.
  EXPECT_EQ(c.col, 7);
}

TEST(PhraseEntry, StartMenuLeadsToTheEntryAndThePhraseScreen) {
  Harness h;
  // The first Enter takes the start menu's highlighted entry, the new phrase. The rest is the
  // reply, with blanks before, between and after its words to show that they are tidied.
  h.key(KeyName::Enter).type("  ciao   mondo  ").key(KeyName::Enter);
  const app::RunResult r = h.run();
  EXPECT_EQ(r.last_step, session::step::PhraseScreen{});
  // The reply stays on screen as typed: one blank belongs to the prompt and two to the reply. Only
  // the phrase on row 12 is tidied.
  EXPECT_EQ(h.trimmed(9), "?   ciao   mondo");
  EXPECT_EQ(h.trimmed(10), "");
  // The count leaves out the blank between the words: CIAO MONDO has 10 characters but 9 letters.
  EXPECT_EQ(h.trimmed(11), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.fg(11, 1), 14);
  EXPECT_EQ(h.fg(11, 25), 14);  // "("
  EXPECT_EQ(h.fg(11, 27), 15);  // the count and the blanks round it
  EXPECT_EQ(h.fg(11, 28), 15);
  EXPECT_EQ(h.fg(11, 29), 14);  // "lettere"
  EXPECT_EQ(h.trimmed(12), "CIAO MONDO");
  EXPECT_EQ(h.fg(12, 1), 15);
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
  expect_phrase_menu(h, true);
  EXPECT_FALSE(h.con.screen().cursor().visible);
}

TEST(PhraseEntry, RepliesAndTheirPhrasesAndCounts) {
  struct Case {
    const char* typed;
    const char* phrase;
    const char* count_line;
  };
  // A dropped character leaves no blank behind, so "l'amore" becomes one word, while the blanks on
  // both sides of a dropped "2" shrink to one. Counts are of letters: PERCHE LETA E COSI gives 6 +
  // 4 + 1 + 4 = 15. The wording keeps its plural even for 1.
  const Case cases[] = {
      {"perché", "PERCHE", "La frase da anagrammare ( 6 lettere) è:"},
      {"Perché l'età è così", "PERCHE LETA E COSI", "La frase da anagrammare ( 15 lettere) è:"},
      {"più già ñandú Çà", "PIU GIA NANDU CA", "La frase da anagrammare ( 13 lettere) è:"},
      {"l'amore", "LAMORE", "La frase da anagrammare ( 6 lettere) è:"},
      {"uno 2 tre, quattro!", "UNO TRE QUATTRO", "La frase da anagrammare ( 13 lettere) è:"},
      {"a", "A", "La frase da anagrammare ( 1 lettere) è:"},
      {"Anagrammista", "ANAGRAMMISTA", kCountLine12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Harness h;
    started(h);
    h.type(c.typed).key(KeyName::Enter);
    // The script ends with the Enter that closes the reply, so the run stops at the phrase menu,
    // waiting for a key.
    const app::RunResult r = h.run(session::step::PhraseEntry{});
    EXPECT_EQ(r.last_step, session::step::PhraseScreen{});
    EXPECT_EQ(h.trimmed(9), std::string("? ") + c.typed);  // typed é reaches the program as its byte
    EXPECT_EQ(h.trimmed(11), c.count_line);
    EXPECT_EQ(h.trimmed(12), c.phrase);
    EXPECT_EQ(h.session.phrase(), c.phrase);
  }
}

TEST(PhraseEntry, NothingLeftGoesBackToTheStart) {
  // An empty reply, blanks alone, marks and digits, and letters that are not turned into any of A
  // to Z must all count as nothing entered.
  for (const char* typed : {"", "   ", " ,.;'! 42 ", "æÆß ¿¡ αβ"}) {
    SCOPED_TRACE(typed);
    Harness h;
    started(h);
    // An old phrase is put in first so that the check below can tell a phrase left alone from one
    // overwritten with an empty string.
    h.session.list.phrase = "OLD";
    h.type(typed).key(KeyName::Enter);
    const auto steps = steps_until(h, session::step::PhraseEntry{}, session::step::RestartFromStart{});
    EXPECT_EQ(steps, (std::vector<Step>{session::step::PhraseEntry{}, session::step::RestartFromStart{}}));
    EXPECT_EQ(h.session.phrase(), "OLD");
    EXPECT_EQ(h.con.beeps(), 0);  // no message
  }
}

TEST(PhraseEntry, ControlAndExtendedKeysAreNotEchoed) {
  Harness h;
  started(h);
  // Tab, Left and Escape leave no trace, while Backspace does work and takes back the "x". Had
  // Left moved the cursor or Escape cleared the line, the later keys would give some other text
  // than "ciao mondo".
  h.type("ci\tao").key(KeyName::Left).key(KeyName::Escape).type("x").key(KeyName::Backspace).type(" mondo").key(KeyName::Enter);
  h.run(session::step::PhraseEntry{});
  EXPECT_EQ(h.trimmed(9), "? ciao mondo");
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
}

// The limit is on characters, blanks included, unlike the count line, which is on letters: the
// first case has 119 letters and one blank, and just fits.
TEST(PhraseScreen, LengthLimitIsCheckedAfterThePhraseIsShown) {
  // 120 and 121 characters after normalisation, from replies of other lengths.
  struct Case {
    std::string typed;
    std::size_t length;
  };
  std::string exactly120 = std::string(60, 'a') + "  ..  " + std::string(59, 'b');  // 60 + 1 + 59
  std::string exactly121 = std::string(121, 'z');
  // 131 characters are typed, but the outer blanks, digits and exclamation marks go and the inner
  // blanks shrink to one, which leaves 121. The limit therefore applies to the tidied phrase and
  // not to the reply.
  std::string padded121 = "  " + std::string(61, 'q') + " 1 2 3 " + std::string(59, 'w') + "!!";  // 61 + 1 + 59
  for (const Case& c : {Case{exactly120, 120}, Case{exactly121, 121}, Case{padded121, 121}}) {
    SCOPED_TRACE(c.length);
    Harness h;
    started(h);
    // The "x" is the key that the too-long message waits for. At the menu, which the 120-character
    // phrase reaches, it does nothing.
    h.type(c.typed).key(KeyName::Enter).type("x");
    const auto steps = steps_until(h, session::step::PhraseEntry{}, session::step::RestartFromStart{});
    const std::string& phrase = h.session.phrase();
    // This has to stop the test on failure, because substr(80) below throws when the phrase is
    // shorter than 80 characters.
    ASSERT_EQ(phrase.size(), c.length);
    // The phrase runs over two screen rows of 80 columns, leaving 40 or 41 characters for row 13.
    EXPECT_EQ(h.trimmed(12), phrase.substr(0, 80));
    EXPECT_EQ(h.trimmed(13).substr(0, c.length - 80), phrase.substr(80));
    if (c.length == 120) {
      EXPECT_EQ(steps.back(), session::step::PhraseScreen{});  // waiting at the menu
      expect_phrase_menu(h, true);
      EXPECT_EQ(h.con.beeps(), 0);
    } else {
      EXPECT_EQ(steps, (std::vector<Step>{session::step::PhraseEntry{}, session::step::PhraseScreen{},
                                          session::step::RestartFromStart{}}));
      // The message takes the row where the menu would have its first entry, and the phrase above
      // it stays in view.
      EXPECT_EQ(h.trimmed(17), kTooLong);
      EXPECT_EQ(h.fg(17, 1), 26);
      EXPECT_EQ(h.bg(17, 1), 4);
      EXPECT_EQ(h.con.beeps(), 1);
      EXPECT_EQ(h.trimmed(15), "");  // no menu
    }
  }
}

TEST(PhraseScreen, LongReplyPushesTheCountLineDown) {
  // 170 typed characters fill rows 9 to 11; the count line follows them, the phrase stays on 12.
  const std::string typed = std::string(60, 'a') + std::string(100, '.') + std::string(10, 'b');
  Harness h;
  started(h);
  h.type(typed).key(KeyName::Enter);
  h.run(session::step::PhraseEntry{});
  EXPECT_EQ(h.trimmed(11), ".." + std::string(10, 'b'));
  EXPECT_EQ(h.trimmed(12), std::string(60, 'A') + std::string(10, 'B'));
  // The count line comes two rows below the end of the reply: row 11 after a reply ending on row
  // 9, and row 13 here, below the phrase.
  EXPECT_EQ(h.trimmed(13), "La frase da anagrammare ( 70 lettere) è:");
  expect_phrase_menu(h, true);
}

TEST(PhraseScreen, ReplyStopsAtTheConsoleMaximum) {
  Harness h;
  started(h);
  // Keys past the maximum are refused one by one with a beep. Enter still ends the reply, and the
  // "x" answers the too-long message. The test needs a maximum above 120 and below 250, or there
  // would be no message or no refused key.
  h.type(std::string(250, 'k')).key(KeyName::Enter).type("x");
  const auto steps = steps_until(h, session::step::PhraseEntry{}, session::step::RestartFromStart{});
  EXPECT_EQ(steps.back(), session::step::RestartFromStart{});
  EXPECT_EQ(h.session.phrase(), std::string(frame::kLineInputMax, 'K'));
  EXPECT_EQ(h.con.beeps(),
            250 - static_cast<int>(frame::kLineInputMax) + 1);  // refused keys, then the message
  EXPECT_EQ(h.trimmed(17), kTooLong);
}

TEST(PhraseScreen, SaveIsOfferedOnlyWithoutFileAndWithRoom) {
  using session::ListFile;
  struct Case {
    ListFile list_file;
    int files;  // in the folder
    bool with_save;
  };
  // Each condition is enough to hide the entry: a list in a file hides it with only 3 files in the
  // folder, and a full folder hides it for a list in no file. 89 and 90 are the two sides of the
  // folder's limit.
  for (Case c : {Case{ListFile::Empty, 3, true}, Case{ListFile::EmptyInFile, 3, false},
                 Case{ListFile::WithCurrentInFile, 3, false}, Case{ListFile::WithCurrent, 89, true},
                 Case{ListFile::Empty, 90, false}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.list_file) << " files " << c.files);
    Harness h;
    started(h);
    h.session.list.phrase = "ANAGRAMMISTA";
    h.session.list_file = c.list_file;
    // The name is set for lists in no file too, so the menu must go by list_file and not by
    // whether a name is present.
    h.session.file = {"prova.ana"};
    h.session.folder.file_count = c.files;
    h.run(session::step::PhraseScreen{});
    // The count line goes one row below the cursor, which is on row 1 when the run begins here.
    EXPECT_EQ(h.trimmed(2), kCountLine12);  // drawn on a cleared screen
    EXPECT_EQ(h.trimmed(12), "ANAGRAMMISTA");
    expect_phrase_menu(h, c.with_save);
  }
}

TEST(PhraseScreen, F1ShowsItsHelpPageAndRedrawsFromTheTop) {
  for (session::ListFile list_file : {session::ListFile::Empty, session::ListFile::EmptyInFile}) {
    const bool tied = in_file(list_file);
    SCOPED_TRACE(tied);
    Harness h;
    started(h);
    h.session.list.phrase = "ANAGRAMMISTA";
    h.session.list_file = list_file;
    h.session.file = {"prova.ana"};
    // The script ends with F1, so the run stops while the help page is showing. The second harness
    // adds a key that closes the page.
    h.key(KeyName::Down).key(KeyName::F1);
    h.run(session::step::PhraseScreen{});
    EXPECT_EQ(h.con.screen().row_text(1),
              help_page_row1(tied ? help::HelpPage::PhraseFromFile : help::HelpPage::NewPhrase));

    Harness h2;
    started(h2);
    h2.session.list.phrase = "ANAGRAMMISTA";
    h2.session.list_file = list_file;
    h2.session.file = {"prova.ana"};
    h2.con.screen().locate(10, 1);  // as after a one-row reply: the first count line on row 11
    // Down moves the highlight before the help opens, so that the last check can tell a menu
    // started afresh from one that kept its place.
    h2.key(KeyName::Down).key(KeyName::F1).type("x");
    const app::RunResult r = h2.run(session::step::PhraseScreen{});
    EXPECT_EQ(r.last_step, session::step::PhraseScreen{});
    EXPECT_EQ(h2.trimmed(1), "");
    EXPECT_EQ(h2.trimmed(2), kCountLine12);
    // Row 11 held the first count line. Finding it blank, with the line now on row 2, shows that
    // the screen was cleared and not just drawn over.
    EXPECT_EQ(h2.trimmed(11), "");
    EXPECT_EQ(h2.trimmed(12), "ANAGRAMMISTA");
    EXPECT_EQ(h2.row(25).substr(42, 9), "(F1=HELP)");
    expect_phrase_menu(h2, !tied);
    EXPECT_EQ(h2.bg(18, 4), 0);  // the highlight is back on the first entry
  }
}

TEST(PhraseScreen, MenuEntriesLeadToTheirSteps) {
  using testing_support::Keys;
  struct Case {
    const char* what;
    session::ListFile list_file;
    Keys keys;           // the choice, then the keys of the dialog it opens
    const char* opened;  // the dialog's row 1 before its first key, or nothing
    Step next;
    std::optional<anagram_list::PartialHalves> waiting =
        std::nullopt;  // a partial entry picked on a dropped full list
  };
  const char* const editor = "      MODIFICA LA FRASE !";
  const char* const save = "     SALVA LA FRASE O LA LISTA IN UN FILE";
  // The two halves together use the letters of CIAO MONDO, the phrase set for each case.
  const anagram_list::PartialHalves picked{"CIAO", "MNOOD"};
  using session::ListFile;
  using session::step::WorkbenchOrigin;
  // Up from the first entry wraps to the last, which is the save entry when offered and the edit
  // entry otherwise. A cancelled dialog hands the waiting entry back in the next step. A confirmed
  // edit drops it, even when Enter is pressed with nothing changed.
  const Case cases[] = {
      {"anagram", ListFile::Empty, Keys().key(KeyName::Enter), nullptr, session::step::Workbench{}},
      {"restart", ListFile::Empty, Keys().key(KeyName::Down).key(KeyName::Enter), nullptr,
       session::step::RestartFromStart{}},
      {"edit, cancelled", ListFile::Empty,
       Keys().key(KeyName::Down, 2).key(KeyName::Enter).key(KeyName::Escape), editor,
       session::step::PhraseScreen{}},
      {"save, cancelled", ListFile::Empty, Keys().key(KeyName::Up).key(KeyName::Enter).key(KeyName::Enter),
       save, session::step::PhraseScreen{}},
      {"edit is last without save", ListFile::EmptyInFile,
       Keys().key(KeyName::Up).key(KeyName::Enter).key(KeyName::Escape), editor,
       session::step::PhraseScreen{}},
      {"other keys do nothing", ListFile::Empty,
       Keys().key(KeyName::Left).text("a").key(KeyName::Escape).key(KeyName::Down).key(KeyName::Enter),
       nullptr, session::step::RestartFromStart{}},
      // The partial entry goes on with the phrase it belongs to, and with nothing else.
      {"anagram, an entry waiting", ListFile::Empty, Keys().key(KeyName::Enter), nullptr,
       session::step::Workbench{WorkbenchOrigin::Menu, picked}, picked},
      {"edit, cancelled, an entry waiting", ListFile::Empty,
       Keys().key(KeyName::Down, 2).key(KeyName::Enter).key(KeyName::Escape), editor,
       session::step::PhraseScreen{picked}, picked},
      {"save, cancelled, an entry waiting", ListFile::Empty,
       Keys().key(KeyName::Up).key(KeyName::Enter).key(KeyName::Enter), save,
       session::step::PhraseScreen{picked}, picked},
      {"edit, confirmed: a new phrase", ListFile::Empty,
       Keys().key(KeyName::Down, 2).key(KeyName::Enter).key(KeyName::Enter), editor,
       session::step::PhraseScreen{}, picked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    started(h);
    h.session.list.phrase = "CIAO MONDO";
    h.session.list_file = c.list_file;
    h.session.file = {"prova.ana"};
    h.keys(c.keys);
    // Snaps goes by the number of keys already read. Here that is all but the last, so the picture
    // shows the dialog waiting for its key. This holds only while a case gives its dialog a single
    // key.
    const std::size_t dialog_key = c.keys.list.size() - 1;
    files_support::Snaps snaps(h, {dialog_key});
    // The screen is called directly so that the step it returns can be compared whole, with the
    // waiting entry it carries.
    EXPECT_EQ(phrase::phrase_screen(h.p, c.waiting), c.next);
    EXPECT_EQ(h.con.keys_left(), 0u);
    if (c.opened) {
      EXPECT_EQ(snaps.trimmed(dialog_key, 1), c.opened);
    }
  }
}

TEST(PhraseScreen, SavingComesBackToThePhraseScreen) {
  Harness h;
  started(h);
  h.session.list.phrase = "CIAO MONDO";
  // The save, cancelled at its file-name prompt, then "Riparti dall'inizio".
  h.key(KeyName::Up).key(KeyName::Enter).key(KeyName::Enter).key(KeyName::Down).key(KeyName::Enter);
  // Two keys, Up and Enter, have been read when the save dialog appears.
  files_support::Snaps snaps(h, {2});
  const auto steps = steps_until(h, session::step::PhraseScreen{}, session::step::RestartFromStart{});
  EXPECT_EQ(snaps.trimmed(2, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(steps, (std::vector<Step>{session::step::PhraseScreen{}, session::step::PhraseScreen{},
                                      session::step::RestartFromStart{}}));
}

// A list made on a typed phrase and then taken back to the phrase menu ("Riparti con la stessa
// frase") is in no file: both ways that drop it warn first, as the completion menus do.
TEST(PhraseMenu, WarnsBeforeDroppingAListInNoFile) {
  struct Case {
    int downs;  // from "Anagramma la frase" to the entry chosen
    bool editor;
  };
  // One Down reaches the restart entry and two reach the edit entry, the two ways that drop the
  // list.
  for (Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.downs);
    Harness h;
    started(h);
    h.type("ab").key(KeyName::Enter);                    // the phrase typed in
    h.key(KeyName::Enter).type("ab");                    // anagrammed at once
    h.key(KeyName::Enter).type("k");                     // "Crea lista anagrammi", then any key
    h.key(KeyName::Down, 3).key(KeyName::Enter);         // "Riparti con la stessa frase"
    h.key(KeyName::Down, c.downs).key(KeyName::Enter);   // on the phrase menu
    // This has to come after the keys that lead to the warning are queued and before the Escape is
    // added. Nothing has been read yet, so the number waiting now is the number read when the
    // warning shows.
    const std::size_t warning = h.con.keys_left();       // keys read when the warning shows
    h.key(KeyName::Escape);                              // go on without saving
    if (c.editor) h.type("x").key(KeyName::Enter);       // an edit, confirmed
    files_support::Snaps snaps(h, {warning});
    h.run(session::step::PhraseEntry{});
    EXPECT_EQ(snaps.trimmed(warning, 1), "            ATTENZIONE !!");
    EXPECT_EQ(snaps.trimmed(warning, 3), "Ricorda che questa lista NON è stata salvata");
    // Going on without saving empties the list on both ways.
    EXPECT_EQ(h.session.list.count(), 0);
  }

  // A phrase just typed, with no list, restarts at once.
  Harness fresh;
  started(fresh);
  // No key is left to answer a warning, so one appearing here would hold the run at the phrase
  // screen and the restart would not be reached.
  fresh.type("ab").key(KeyName::Enter).key(KeyName::Down).key(KeyName::Enter);
  const std::vector<Step> taken =
      steps_until(fresh, session::step::PhraseEntry{}, session::step::RestartFromStart{});
  EXPECT_EQ(taken.back(), session::step::RestartFromStart{});
  EXPECT_EQ(fresh.con.keys_left(), 0u);
}
