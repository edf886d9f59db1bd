// The new-phrase entry screen and the phrase screen with its menu, on the scripted console.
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

// The state start-up leaves behind, for runs that begin at a later step.
void started(Harness& h) {
  app::FILL_MENU_TEXTS(h.st);
  h.st.CLEAR_WIDTH = 1;
  h.st.FILE_COUNT = 3;
}

const char* const kCountLine12 = "La frase da anagrammare ( 12 lettere) è:";
const char* const kTooLong = "Troppo LUNGA (> 120 caratteri) ! Premi un tasto";

void expect_phrase_menu(const Harness& h, bool with_save) {
  EXPECT_EQ(h.trimmed(15), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(h.trimmed(17), "   Anagramma la frase");
  EXPECT_EQ(h.bg(17, 4), 15);  // the first entry highlighted
  EXPECT_EQ(h.trimmed(18), "   Riparti dall'inizio");
  EXPECT_EQ(h.trimmed(19), "   Modifica la frase iniziale");
  EXPECT_EQ(h.trimmed(20), with_save ? "   Salva la frase in un file" : "");
  EXPECT_EQ(h.st.MENU_COUNT, with_save ? 4 : 3);
}

}  // namespace

TEST(PhraseEntry, ShowsItsTextsAndAVisiblePrompt) {
  Harness h;
  started(h);
  h.type("ciao");
  h.run(Step::PhraseEntry);
  EXPECT_EQ(h.trimmed(1), "          NUOVA FRASE DA ANAGRAMMARE !");
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.bg(1, 1), 1);
  EXPECT_EQ(h.bg(1, 48), 1);   // the heading's trailing blanks are part of the bar
  EXPECT_EQ(h.bg(1, 49), 0);
  EXPECT_EQ(h.trimmed(2), "");
  EXPECT_EQ(h.trimmed(3), "Inserisci la parola o frase da anagrammare,");
  EXPECT_EQ(h.trimmed(4), "sostituendo le eventuali lettere accentate (àèéòìù) con le corrispondenti");
  EXPECT_EQ(h.trimmed(5), "senza l'accento. I caratteri NON alfabetici e gli spazi in eccesso");
  EXPECT_EQ(h.fg(5, 67), 14);  // its trailing blank, printed as part of the text
  EXPECT_EQ(h.trimmed(6), "verranno eliminati.");
  EXPECT_EQ(h.trimmed(7), "Per ripartire dall'inizio, premi solo [INVIO] !");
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
  EXPECT_EQ(c.col, 7);
}

TEST(PhraseEntry, StartMenuLeadsToTheEntryAndThePhraseScreen) {
  Harness h;
  h.key(KeyName::Enter).type("  ciao   mondo  ").key(KeyName::Enter);
  const app::RunResult r = h.run();
  EXPECT_EQ(r.last_step, Step::PhraseScreen);
  EXPECT_EQ(h.trimmed(9), "?   ciao   mondo");
  EXPECT_EQ(h.trimmed(10), "");
  EXPECT_EQ(h.trimmed(11), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.fg(11, 1), 14);
  EXPECT_EQ(h.fg(11, 25), 14);  // "("
  EXPECT_EQ(h.fg(11, 27), 15);  // the count and the blanks round it
  EXPECT_EQ(h.fg(11, 28), 15);
  EXPECT_EQ(h.fg(11, 29), 14);  // "lettere"
  EXPECT_EQ(h.trimmed(12), "CIAO MONDO");
  EXPECT_EQ(h.fg(12, 1), 15);
  EXPECT_EQ(h.st.PHRASE, "CIAO MONDO");
  EXPECT_EQ(h.st.ANAGRAM_LIST[0], "CIAO MONDO");
  EXPECT_EQ(h.st.EDIT_RETURN, 1);
  EXPECT_EQ(h.st.MENU_ROW, 17);
  expect_phrase_menu(h, true);
  EXPECT_FALSE(h.con.screen().cursor().visible);
}

TEST(PhraseEntry, RepliesAndTheirPhrasesAndCounts) {
  struct Case {
    const char* typed;
    const char* phrase;
    const char* count_line;
  };
  const Case cases[] = {
      {"perché", "PERCH", "La frase da anagrammare ( 5 lettere) è:"},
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
    const app::RunResult r = h.run(Step::PhraseEntry);
    EXPECT_EQ(r.last_step, Step::PhraseScreen);
    EXPECT_EQ(h.trimmed(9), std::string("? ") + c.typed);  // typed é reaches the program as its byte
    EXPECT_EQ(h.trimmed(11), c.count_line);
    EXPECT_EQ(h.trimmed(12), c.phrase);
    EXPECT_EQ(h.st.PHRASE, c.phrase);
  }
}

TEST(PhraseEntry, NothingLeftGoesBackToTheStart) {
  for (const char* typed : {"", "   ", " ,.;'! 42 ", "èéàù"}) {
    SCOPED_TRACE(typed);
    Harness h;
    started(h);
    h.st.PHRASE = "OLD";
    h.type(typed).key(KeyName::Enter);
    const auto steps = steps_until(h, Step::PhraseEntry, Step::RestartFromStart);
    EXPECT_EQ(steps, (std::vector<Step>{Step::PhraseEntry, Step::RestartFromStart}));
    EXPECT_EQ(h.st.PHRASE, "OLD");
    EXPECT_EQ(h.con.beeps(), 0);  // no message
  }
}

TEST(PhraseEntry, ControlAndExtendedKeysAreNotEchoed) {
  Harness h;
  started(h);
  h.type("ci\tao").key(KeyName::Left).key(KeyName::Escape).type("x").key(KeyName::Backspace).type(" mondo").key(KeyName::Enter);
  h.run(Step::PhraseEntry);
  EXPECT_EQ(h.trimmed(9), "? ciao mondo");
  EXPECT_EQ(h.st.PHRASE, "CIAO MONDO");
}

TEST(PhraseScreen, LengthLimitIsCheckedAfterThePhraseIsShown) {
  // 120 and 121 characters after normalisation, from replies of other lengths.
  struct Case {
    std::string typed;
    std::size_t length;
  };
  std::string exactly120 = std::string(60, 'a') + "  ..  " + std::string(59, 'b');  // 60 + 1 + 59
  std::string exactly121 = std::string(121, 'z');
  std::string padded121 = "  " + std::string(61, 'q') + " 1 2 3 " + std::string(59, 'w') + "!!";  // 61 + 1 + 59
  for (const Case& c : {Case{exactly120, 120}, Case{exactly121, 121}, Case{padded121, 121}}) {
    SCOPED_TRACE(c.length);
    Harness h;
    started(h);
    h.type(c.typed).key(KeyName::Enter).type("x");
    const auto steps = steps_until(h, Step::PhraseEntry, Step::RestartFromStart);
    ASSERT_EQ(h.st.PHRASE.size(), c.length);
    EXPECT_EQ(h.st.ANAGRAM_LIST[0], h.st.PHRASE);
    EXPECT_EQ(h.trimmed(12), h.st.PHRASE.substr(0, 80));
    EXPECT_EQ(h.trimmed(13).substr(0, c.length - 80), h.st.PHRASE.substr(80));
    if (c.length == 120) {
      EXPECT_EQ(steps.back(), Step::PhraseScreen);  // waiting at the menu
      expect_phrase_menu(h, true);
      EXPECT_EQ(h.con.beeps(), 0);
    } else {
      EXPECT_EQ(steps, (std::vector<Step>{Step::PhraseEntry, Step::PhraseScreen, Step::RestartFromStart}));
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
  h.run(Step::PhraseEntry);
  EXPECT_EQ(h.trimmed(11), ".." + std::string(10, 'b'));
  EXPECT_EQ(h.trimmed(12), std::string(60, 'A') + std::string(10, 'B'));
  EXPECT_EQ(h.trimmed(13), "La frase da anagrammare ( 70 lettere) è:");
  expect_phrase_menu(h, true);
}

TEST(PhraseScreen, ReplyStopsAtTheConsoleMaximum) {
  Harness h;
  started(h);
  h.type(std::string(250, 'k')).key(KeyName::Enter).type("x");
  const auto steps = steps_until(h, Step::PhraseEntry, Step::RestartFromStart);
  EXPECT_EQ(steps.back(), Step::RestartFromStart);
  EXPECT_EQ(h.st.PHRASE, std::string(Console::kLineInputMax, 'K'));
  EXPECT_EQ(h.con.beeps(), 250 - static_cast<int>(Console::kLineInputMax) + 1);  // refused keys, then the message
  EXPECT_EQ(h.trimmed(17), kTooLong);
}

TEST(PhraseScreen, SaveIsOfferedOnlyWithoutFileAndWithRoom) {
  struct Case {
    int file_state;
    int folder_full;
    bool with_save;
  };
  for (Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{2, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(c.file_state * 10 + c.folder_full);
    Harness h;
    started(h);
    h.st.PHRASE = "ANAGRAMMISTA";
    h.st.FILE_STATE = c.file_state;
    h.st.FOLDER_FULL = c.folder_full;
    h.run(Step::PhraseScreen);
    EXPECT_EQ(h.trimmed(2), kCountLine12);  // drawn on a cleared screen
    EXPECT_EQ(h.trimmed(12), "ANAGRAMMISTA");
    expect_phrase_menu(h, c.with_save);
  }
}

TEST(PhraseScreen, F1ShowsItsHelpPageAndRedrawsFromTheTop) {
  for (int file_state : {0, 1}) {
    SCOPED_TRACE(file_state);
    Harness h;
    started(h);
    h.st.PHRASE = "ANAGRAMMISTA";
    h.st.FILE_STATE = file_state;
    h.key(KeyName::Down).key(KeyName::F1);
    h.run(Step::PhraseScreen);
    EXPECT_EQ(h.con.screen().row_text(1), help_page_row1(file_state > 0 ? 3 : 2));

    Harness h2;
    started(h2);
    h2.st.PHRASE = "ANAGRAMMISTA";
    h2.st.FILE_STATE = file_state;
    h2.con.screen().locate(10, 1);  // as after a one-row reply: the first count line on row 11
    h2.key(KeyName::Down).key(KeyName::F1).type("x");
    const app::RunResult r = h2.run(Step::PhraseScreen);
    EXPECT_EQ(r.last_step, Step::PhraseScreen);
    EXPECT_EQ(h2.trimmed(1), "");
    EXPECT_EQ(h2.trimmed(2), kCountLine12);
    EXPECT_EQ(h2.trimmed(11), "");
    EXPECT_EQ(h2.trimmed(12), "ANAGRAMMISTA");
    EXPECT_EQ(h2.row(25).substr(42, 9), "(F1=HELP)");
    expect_phrase_menu(h2, file_state == 0);
    EXPECT_EQ(h2.st.MENU_CHOICE, 1);
  }
}

TEST(PhraseScreen, MenuEntriesLeadToTheirSteps) {
  struct Case {
    const char* what;
    int file_state;
    std::vector<console::Key> keys;
    Step next;
  };
  const Case cases[] = {
      {"anagram", 0, {KeyName::Enter}, Step::WorkbenchFromPhraseMenu},
      {"restart", 0, {KeyName::Down, KeyName::Enter}, Step::RestartFromStart},
      {"edit", 0, {KeyName::Down, KeyName::Down, KeyName::Enter}, Step::PhraseEditor},
      {"save", 0, {KeyName::Up, KeyName::Enter}, Step::SavePhrase},
      {"edit is last without save", 1, {KeyName::Up, KeyName::Enter}, Step::PhraseEditor},
      {"other keys do nothing", 0, {KeyName::Left, testing_support::char_key('a'), KeyName::Escape, KeyName::Down, KeyName::Enter}, Step::RestartFromStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    started(h);
    h.st.PHRASE = "CIAO MONDO";
    h.st.FILE_STATE = c.file_state;
    for (console::Key k : c.keys) h.key(k);
    EXPECT_EQ(phrase::PHRASE_SCREEN(h.p), c.next);
    EXPECT_EQ(h.con.keys_left(), 0u);
  }
}

TEST(PhraseScreen, SavingComesBackToThePhraseScreen) {
  Harness h;
  started(h);
  h.st.PHRASE = "CIAO MONDO";
  // The save, cancelled at its file-name prompt, then "Riparti dall'inizio".
  h.key(KeyName::Up).key(KeyName::Enter).key(KeyName::Enter).key(KeyName::Down).key(KeyName::Enter);
  const auto steps = steps_until(h, Step::PhraseScreen, Step::RestartFromStart);
  EXPECT_EQ(steps, (std::vector<Step>{Step::PhraseScreen, Step::SavePhrase, Step::PhraseScreen,
                                      Step::RestartFromStart}));
}
