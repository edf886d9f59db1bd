// How the workbench ends: complete and partial anagrams, the resume, ENTER, CTRL+ENTER and ESC.
#include <string>

#include "app/menu.h"
#include "support/harness.h"
#include "workbench/workbench.h"

using testing_support::Harness;
using testing_support::Keys;
using namespace console;
using app::Step;

namespace {

void setup(Harness& h, const std::string& phrase, int file_state, const Keys& keys) {
  app::FILL_MENU_TEXTS(h.st);
  h.st.PHRASE = phrase;
  h.st.ANAGRAM_LIST[0] = phrase;
  h.st.FILE_STATE = file_state;
  h.keys(keys);
}

}  // namespace

TEST(WorkbenchCompletion, CompleteAnagramBecomesTheEntry) {
  struct Case {
    const char* name;
    const char* phrase;
    Keys keys;
    const char* entry;
  };
  const Case cases[] = {
      {"at the last letter", "ROMA", Keys().text("roma"), "ROMA"},
      {"trailing mark dropped", "ROMA", Keys().text("am ").key(KeyName::Home).text("ro"), "ROAM"},
      {"double mark gives two blanks", "AB", Keys().text("a  b"), "A  B"},
      {"after a move in swap mode", "CANE",
       Keys()
           .text("c an")
           .key(KeyName::Insert)
           .key(KeyName::Home)
           .key(KeyName::CtrlRight)
           .key(KeyName::Insert)
           .key(KeyName::End)
           .text("e"),
       "ACNE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    setup(h, c.phrase, 0, c.keys);
    h.run(Step::WorkbenchFromPhraseMenu);
    EXPECT_EQ(h.st.CURRENT_ANAGRAM, c.entry);
    EXPECT_EQ(h.trimmed(6), c.entry);
    EXPECT_EQ(h.fg(6, 1), 14);
    EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
    EXPECT_EQ(h.fg(1, 8), 26);
    EXPECT_EQ(h.trimmed(3), c.phrase);
    EXPECT_EQ(h.fg(3, 1), 15);
    EXPECT_EQ(h.st.PARTIAL_FLAG, 0);
  }
}

TEST(WorkbenchCompletion, ScreenShowsListCountAndMenu) {
  Harness h;
  setup(h, "ROMA", 0, Keys().text("ramo"));
  h.st.LIST_COUNT = 5;
  h.run(Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h.trimmed(9), "La lista contiene  5  anagrammi");
  EXPECT_EQ(h.fg(9, 1), 14);
  EXPECT_EQ(h.fg(9, 20), 15);
  EXPECT_EQ(h.fg(9, 23), 14);
  EXPECT_EQ(h.trimmed(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(h.trimmed(12), "   Aggiungi alla lista");  // LIST_STATE 1: the list holds others
  EXPECT_EQ(h.st.EDIT_RETURN, 3);
  EXPECT_EQ(h.st.SPLIT_VIEW, 0);
  EXPECT_EQ(h.st.CLEAR_WIDTH, 1);
}

TEST(WorkbenchCompletion, EscKeepsPartialAnagram) {
  Harness h;
  setup(h, "CIAO MONDO", 1, Keys().text("ciao m").key(KeyName::PageDown).key(KeyName::Escape));
  h.run(Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h.trimmed(6), "CIAO M + ONDO");
  EXPECT_EQ(h.fg(6, 1), 14);
  EXPECT_EQ(h.fg(6, 8), 14);  // the plus sign
  EXPECT_EQ(h.fg(6, 10), 4);
  EXPECT_EQ(h.fg(6, 13), 4);
  EXPECT_EQ(h.trimmed(1), "       Anagramma PARZIALE !!");
  EXPECT_EQ(h.trimmed(3), "CIAO MONDO");  // the phrase, plain although the split view was on
  EXPECT_EQ(h.trimmed(4), "");
  EXPECT_EQ(h.st.CURRENT_ANAGRAM, "CIAO M + ONDO");
  EXPECT_EQ(h.st.PARTIAL_ANAGRAM, "CIAO M");
  EXPECT_EQ(h.st.PARTIAL_RESIDUE, "ONDO");
  EXPECT_EQ(h.st.PARTIAL_FLAG, 1);
  EXPECT_EQ(h.trimmed(12), "   Aggiungi alla lista e al file");
}

TEST(WorkbenchCompletion, PartialResidueKeepsSortedOrder) {
  Harness h;
  setup(h, "CIAO MONDO", 1, Keys().text("mo  ").key(KeyName::Up).key(KeyName::Escape));
  h.run(Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h.st.CURRENT_ANAGRAM, "MO + ACDINOO");
}

TEST(WorkbenchCompletion, SplitPartialEntry) {
  app::State st;
  workbench::SPLIT_PARTIAL_ENTRY(st, "CIAO M + ONDO");
  EXPECT_EQ(st.PARTIAL_ANAGRAM, "CIAO M");
  EXPECT_EQ(st.PARTIAL_RESIDUE, "ONDO");
  workbench::SPLIT_PARTIAL_ENTRY(st, "A  B");  // a complete entry sets nothing
  EXPECT_EQ(st.PARTIAL_ANAGRAM, "CIAO M");
  EXPECT_EQ(st.PARTIAL_RESIDUE, "ONDO");
}

TEST(WorkbenchCompletion, ResumedPartialContinuesWhereItStopped) {
  Harness h;
  setup(h, "CIAO MONDO", 1, Keys());
  h.st.PHRASE = "ALTRA";  // the way in from a menu reloads the phrase from slot 0
  workbench::SPLIT_PARTIAL_ENTRY(h.st, "CIAO M + ONDO");
  h.st.PARTIAL_RESUME = 1;
  h.st.LIST_COUNT = 1;
  h.run(Step::WorkbenchEntry);
  EXPECT_EQ(h.st.PHRASE, "CIAO MONDO");
  EXPECT_EQ(h.row(6).substr(0, 8), " CIAO_M ");
  EXPECT_EQ(h.trimmed(3), "ONDO");
  EXPECT_EQ(h.con.screen().cursor().row, 6);
  EXPECT_EQ(h.con.screen().cursor().col, 1);
  EXPECT_EQ(h.con.screen().cursor().shape, CursorShape::Underline);
  EXPECT_EQ(h.st.PARTIAL_RESUME, 0);
  EXPECT_EQ(h.st.RESIDUE_REARRANGED, 1);
  EXPECT_EQ(h.st.LIST_STATE, 1);

  // Deleting a letter appends it to the residue; finishing gives a new complete entry.
  h.key(KeyName::Delete);
  h.run(Step::WorkbenchRedraw);
  EXPECT_EQ(h.trimmed(6), " IAO_M");
  EXPECT_EQ(h.trimmed(3), "ONDOC");
  h.type("c").key(KeyName::End).type("ondo");
  h.run(Step::WorkbenchRedraw);
  EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
  EXPECT_EQ(h.st.CURRENT_ANAGRAM, "CIAO MONDO");
}

TEST(WorkbenchCompletion, ResumeOfOneMissingLetterCompletesWithIt) {
  Harness h;
  setup(h, "ROMA", 1, Keys().text("a"));
  workbench::SPLIT_PARTIAL_ENTRY(h.st, "ROM + A");
  h.st.PARTIAL_RESUME = 1;
  h.run(Step::WorkbenchEntry);
  EXPECT_EQ(h.st.CURRENT_ANAGRAM, "AROM");
}

TEST(WorkbenchCompletion, EscOnEmptyAnagramWarnsThenRestartsProgram) {
  Harness h;
  std::vector<std::string> row3;
  h.con.on_wait = [&] { row3.push_back(h.trimmed(3)); };
  setup(h, "ROMA", 0, Keys().key(KeyName::Escape).key(KeyName::Escape));
  h.st.LIST_COUNT = 3;
  h.st.ANAGRAM_LIST[1] = "AMOR";
  h.run(Step::WorkbenchFromPhraseMenu);
  ASSERT_EQ(row3.size(), 3u);
  EXPECT_EQ(row3[1], "Ricorda che questa frase NON è stata salvata");
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.ANAGRAM_LIST[1], "");
  EXPECT_EQ(h.st.PHRASE, "");

  // With a file tied there is no warning.
  Harness h2;
  setup(h2, "ROMA", 1, Keys().key(KeyName::Escape));
  EXPECT_EQ(app::dispatch(h2.p, Step::WorkbenchFromPhraseMenu), Step::WorkbenchEscape);
  EXPECT_EQ(app::dispatch(h2.p, Step::WorkbenchEscape), Step::ProgramRestart);
}

TEST(WorkbenchCompletion, EscWithAnagramWarnsThenShowsPartial) {
  Harness h;
  setup(h, "ROMA", 0, Keys().text("ro").key(KeyName::Escape).key(KeyName::Escape));
  h.run(Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h.st.UNSAVED_KIND, 0);
  EXPECT_EQ(h.trimmed(6), "RO + MA");
  EXPECT_EQ(h.trimmed(1), "       Anagramma PARZIALE !!");
}

TEST(WorkbenchCompletion, EnterStartsOverOnSamePhrase) {
  Harness h;
  setup(h, "ROMA", 0, Keys().text("ro").key(KeyName::Enter));
  EXPECT_EQ(app::dispatch(h.p, Step::WorkbenchFromPhraseMenu), Step::PhraseScreen);
  EXPECT_EQ(h.st.SAME_PHRASE_RESTART, 1);
  EXPECT_EQ(h.st.CLEAR_WIDTH, 1);
  EXPECT_EQ(h.trimmed(6), "");  // the screen was cleared for the phrase screen
  EXPECT_EQ(h.con.beeps(), 0);

  Harness h2;
  setup(h2, "ROMA", 2, Keys().text("ro").key(KeyName::Insert).key(KeyName::Enter));
  h2.run(Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h2.st.FILE_STATE, 1);
  EXPECT_EQ(h2.st.SAME_PHRASE_RESTART, 1);
  EXPECT_EQ(h2.st.CURRENT_ANAGRAM, "");
  EXPECT_EQ(h2.st.INSERT_MODE, 1);
  EXPECT_EQ(h2.trimmed(3), "ROMA");
  EXPECT_EQ(h2.trimmed(10), "Tasti in modo INSERT/CANC");
}

TEST(WorkbenchCompletion, CtrlEnterOpensEditorAndCancelComesBackAsItWas) {
  Harness h;
  setup(h, "ROMA", 0, Keys().text("ro").key(KeyName::Insert).key(KeyName::CtrlEnter));
  EXPECT_EQ(app::dispatch(h.p, Step::WorkbenchFromPhraseMenu), Step::UnsavedWarning);
  EXPECT_EQ(h.p.after_warning, Step::PhraseEditor);
  EXPECT_EQ(h.st.UNSAVED_KIND, 0);
  EXPECT_EQ(h.st.EDIT_RETURN, 2);

  // A cancelled edit returns through the redraw with everything kept.
  h.key(KeyName::PageDown);
  h.run(Step::WorkbenchRedraw);
  EXPECT_EQ(h.trimmed(6), "RO");
  EXPECT_EQ(h.st.CURSOR_POS, 1);
  EXPECT_EQ(h.st.INSERT_MODE, 0);
  EXPECT_EQ(h.con.screen().cursor().shape, CursorShape::Block);
  EXPECT_EQ(h.trimmed(10), "Tasti in modo SCAMBIA/SPOSTA");
  EXPECT_EQ(h.trimmed(3), "A");
  EXPECT_EQ(h.trimmed(4), "M");

  Harness h2;
  setup(h2, "ROMA", 1, Keys().key(KeyName::CtrlEnter));
  EXPECT_EQ(app::dispatch(h2.p, Step::WorkbenchFromPhraseMenu), Step::PhraseEditor);
}

TEST(WorkbenchCompletion, FullListIsDroppedInsteadOfEntering) {
  Harness h;
  setup(h, "ROMA", 1, Keys());
  h.st.PHRASE = "ALTRA";
  h.st.LIST_COUNT = 100;
  h.st.PARTIAL_RESUME = 1;
  EXPECT_EQ(app::dispatch(h.p, Step::WorkbenchEntry), Step::PhraseScreen);
  EXPECT_EQ(h.st.PHRASE, "ROMA");
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.st.PARTIAL_RESUME, 1);

  // "Anagramma la frase" on the phrase screen then opens the workbench on the emptied list,
  // still resuming the partial anagram that was picked.
  workbench::SPLIT_PARTIAL_ENTRY(h.st, "RO + MA");
  h.run(Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h.st.PARTIAL_RESUME, 0);
  EXPECT_EQ(h.st.CURRENT_ANAGRAM, "RO");
  EXPECT_EQ(h.trimmed(3), "MA");
  EXPECT_EQ(h.trimmed(10), "Tasti in modo INSERT/CANC");
  EXPECT_EQ(h.st.LIST_STATE, 0);

  // From the phrase menu the phrase on hand is kept.
  Harness h2;
  setup(h2, "ROMA", 0, Keys());
  h2.st.PHRASE = "ALTRA";
  h2.st.LIST_COUNT = 100;
  EXPECT_EQ(app::dispatch(h2.p, Step::WorkbenchFromPhraseMenu), Step::PhraseScreen);
  EXPECT_EQ(h2.st.PHRASE, "ALTRA");
}
