// The completion menus: their entries for each list and file state, the unsaved-work warning
// before a restart or an edit, and what follows each choice.
#include "support/harness.h"

using testing_support::Harness;
using app::Step;
using namespace console;

namespace {

std::vector<std::string> menu_rows(const Harness& h) {
  std::vector<std::string> out;
  for (int r = 12; r < 12 + h.st.MENU_COUNT; ++r) {
    std::string t = h.trimmed(r);
    EXPECT_EQ(t.rfind("   ", 0), 0u) << t;
    out.push_back(t.substr(3));
  }
  return out;
}

void prepare(Harness& h, int list_state, int file_state, int list_count = 0) {
  app::FILL_MENU_TEXTS(h.st);
  h.st.CLEAR_WIDTH = 1;
  h.st.LIST_STATE = list_state;
  h.st.FILE_STATE = file_state;
  h.st.LIST_COUNT = list_count;
  h.st.PHRASE = h.st.ANAGRAM_LIST[0] = "CIAO MONDO";
  h.st.FILE_NAME = "prova.ana";
  app::CSC(h.p, 1);
}

}  // namespace

TEST(CompletionMenu, EntriesFollowTheListAndFileState) {
  struct Case {
    int list_state, file_state, count;
    std::vector<std::string> entries;
  };
  const std::string same = "Riparti con la stessa frase", restart = "Riparti dall'inizio",
                    edit = "Modifica la frase iniziale", view = "Visualizza la lista",
                    exp = "Esporta la lista in un file di testo", save = "Salva la lista in un file";
  const Case cases[] = {
      {0, 0, 0, {"Crea lista anagrammi", same, restart, edit}},
      {1, 0, 3, {"Aggiungi alla lista", save, view, exp, same, restart, edit}},
      {2, 0, 4, {save, view, exp, same, restart, edit}},
      {2, 0, 100, {save, view, exp}},
      {0, 1, 0, {"Aggiungi alla lista e al file", same, restart, edit}},
      {1, 1, 3, {"Aggiungi alla lista e al file", view, exp, same, restart, edit}},
      {2, 2, 4, {view, exp, same, restart, edit}},
      {2, 2, 100, {view, exp, same, restart, edit}},
      // Pairs reached only after a same-phrase restart: the nearest file-tied compositions.
      {1, 2, 3, {"Aggiungi alla lista e al file", view, exp, same, restart, edit}},
      {0, 2, 0, {"Aggiungi alla lista e al file", same, restart, edit}},
      {2, 1, 4, {view, exp, same, restart, edit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list_state << "," << c.file_state << " count " << c.count);
    Harness h;
    prepare(h, c.list_state, c.file_state, c.count);
    h.run(Step::CompletionMenu);
    EXPECT_EQ(menu_rows(h), c.entries);
    EXPECT_EQ(h.trimmed(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
    EXPECT_EQ(h.st.EDIT_RETURN, 3);
  }
}

TEST(CompletionMenu, SamePhraseGoesToThePhraseScreenOrStraightToTheWorkbench) {
  Harness plain;
  prepare(plain, 0, 0);
  plain.key(KeyName::Down).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(plain.p, Step::CompletionMenu), Step::PhraseScreen);
  EXPECT_EQ(plain.st.SAME_PHRASE_RESTART, 1);
  EXPECT_EQ(plain.trimmed(12), "");  // the screen was cleared for the phrase screen

  Harness tied;
  prepare(tied, 2, 2, 5);
  tied.key(KeyName::Down, 2).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(tied.p, Step::CompletionMenu), Step::WorkbenchEntry);
  EXPECT_EQ(tied.st.FILE_STATE, 1);
}

TEST(CompletionMenu, RestartAndEditWarnOnlyWhenNothingIsSaved) {
  Harness h;
  prepare(h, 0, 0);
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  h.run(Step::CompletionMenu);
  EXPECT_EQ(h.trimmed(1), "            ATTENZIONE !!");
  EXPECT_EQ(h.trimmed(3), "Ricorda che questa frase NON è stata salvata");
  EXPECT_EQ(h.trimmed(4), "in un file ! Premi [INVIO] per salvarla adesso,");
  EXPECT_EQ(h.trimmed(5), "oppure premi [ESC] per NON salvarla e proseguire");
  EXPECT_EQ(h.fg(3, 1), 14);

  Harness list;
  prepare(list, 1, 0, 2);
  list.key(KeyName::Up).key(KeyName::Enter).type("x").key(KeyName::Escape);  // other keys are ignored
  EXPECT_EQ(app::dispatch(list.p, Step::CompletionMenu), Step::PhraseEditor);
  EXPECT_EQ(list.trimmed(3), "Ricorda che questa lista NON è stata salvata");

  Harness tied;
  prepare(tied, 1, 1, 2);
  tied.key(KeyName::Up).key(KeyName::Up).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(tied.p, Step::CompletionMenu), Step::RestartFromStart);
  EXPECT_EQ(tied.con.keys_left(), 0u);
}

TEST(CompletionMenu, F1ShowsPageSixThenTheCompletionScreenAgain) {
  Harness h;
  prepare(h, 0, 0);
  h.key(KeyName::F1).type("k");
  EXPECT_EQ(app::dispatch(h.p, Step::CompletionMenu), Step::CompletionScreen);
  EXPECT_EQ(h.trimmed(1), "6                    ANAGRAMMA COMPLETATO, O PARZIALE");
}

TEST(UnsavedWarning, F1ShowsPageTwelveAndTheWarningAgain) {
  Harness h;
  prepare(h, 0, 0);
  h.st.UNSAVED_KIND = 1;
  h.key(KeyName::F1).type("k").key(KeyName::Escape);
  app::UNSAVED_WARNING(h.p);
  EXPECT_EQ(h.trimmed(3), "Ricorda che questa lista NON è stata salvata");
  EXPECT_EQ(h.con.keys_left(), 0u);
}

TEST(ProgramRestart, StartsAfreshWithTheFolderCountedAgain) {
  Harness h;
  prepare(h, 2, 2, 7);
  h.st.FILE_COUNT = 40;
  h.dir.write("a.ana", "\"X\"\r\n");
  h.run(Step::ProgramRestart);
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.st.FILE_COUNT, 1);
  EXPECT_EQ(h.st.CLEAR_WIDTH, 1);
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
}

TEST(UnsavedWarning, EnterThenAnEmptyNameSavesNothingAndTheChosenActionFollows) {
  struct Case {
    int downs;  // from "Crea lista anagrammi" to the chosen entry
    Step next;
  };
  for (Case c : {Case{2, Step::RestartFromStart}, Case{3, Step::PhraseEditor}}) {
    SCOPED_TRACE(c.downs);
    Harness h;
    prepare(h, 0, 0);
    h.key(KeyName::Down, c.downs).key(KeyName::Enter);  // the entry, then the warning
    h.key(KeyName::Enter);                         // save now
    h.key(KeyName::Enter);                         // an empty name gives up the save
    EXPECT_EQ(app::dispatch(h.p, Step::CompletionMenu), c.next);
    EXPECT_TRUE(h.dir.names().empty());
    EXPECT_EQ(h.st.FILE_STATE, 0);
    EXPECT_EQ(h.con.keys_left(), 0u);
  }
}
