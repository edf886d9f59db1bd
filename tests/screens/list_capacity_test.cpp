// Appending to the anagram list from the completion menus, up to the full list and its warnings.
#include <algorithm>
#include <string>
#include <vector>

#include "app/menu.h"
#include "list/list_model.h"
#include "support/files_support.h"
#include "support/harness.h"
#include "support/list_support.h"

using testing_support::Harness;
using files_support::Snaps;
using testing_support::ScreenLog;
using namespace console;

namespace {

// A completed anagram waiting on the completion menu.
void prepare(Harness& h, int list_state, int file_state, int count) {
  app::FILL_MENU_TEXTS(h.st);
  h.st.CLEAR_WIDTH = 1;
  testing_support::set_list(h.st, "CIAO MONDO", testing_support::numbered_entries(count));
  h.st.LIST_STATE = list_state;
  h.st.FILE_STATE = file_state;
  h.st.FILE_NAME = "Prova.ana";
  h.st.CURRENT_ANAGRAM = "MONDO CIAO";
}

const std::vector<std::string> kSixEntries = {
    "   Salva la lista in un file",   "   Visualizza la lista", "   Esporta la lista in un file di testo",
    "   Riparti con la stessa frase", "   Riparti dall'inizio", "   Modifica la frase iniziale"};

}  // namespace

TEST(ListAppend, FromTheCompletionMenuUpToAHundred) {
  struct Case {
    int list_state;
    int count_before;
    bool warning_a;
  };
  for (Case c : {Case{0, 0, false}, Case{1, 98, false}, Case{1, 99, true}}) {
    SCOPED_TRACE(c.count_before);
    Harness h;
    prepare(h, c.list_state, 0, c.count_before);
    ScreenLog log(h);
    h.key(KeyName::Enter).type("x");  // "Crea lista anagrammi" or "Aggiungi alla lista", then the message
    h.run(app::Step::CompletionMenu);

    const int count = c.count_before + 1;
    EXPECT_EQ(h.st.LIST_COUNT, count);
    EXPECT_EQ(h.st.ANAGRAM_LIST[static_cast<std::size_t>(count)], "MONDO CIAO");
    EXPECT_EQ(h.st.ANAGRAM_LIST[static_cast<std::size_t>(count - 1)],
              count > 1 ? "ANAGRAMMA " + std::to_string(count - 1) : "CIAO MONDO");
    EXPECT_EQ(h.st.LIST_STATE, 2);
    EXPECT_EQ(h.st.FILE_STATE, 0);

    // The message waits for its own key before the menu comes back.
    ASSERT_EQ(log.waits(), 3u);
    EXPECT_EQ(log.row(1, 20), "   Lista aggiornata ! Premi un tasto");
    EXPECT_EQ(log.beeps(1), 1);

    if (c.warning_a) {
      EXPECT_EQ(h.st.MENU_COUNT, 3);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(h.trimmed(12 + i), kSixEntries[static_cast<std::size_t>(i)]);
      EXPECT_EQ(h.trimmed(15), "      ATTENZIONE !!");
      EXPECT_EQ(h.fg(15, 7), 26);
      EXPECT_EQ(h.trimmed(17), "La lista contiene 100 anagrammi (numero massimo)");
      EXPECT_EQ(h.trimmed(18), "ed è necessario salvarla in un file !");
      EXPECT_EQ(h.trimmed(19),
                "Ripartendo con l'anagramma della STESSA frase, verrà creata una NUOVA lista.");
      for (int r : {17, 18, 19}) {
        EXPECT_EQ(h.fg(r, 1), 14);
        EXPECT_EQ(h.bg(r, 1), 0);
      }
      EXPECT_EQ(h.fg(19, 70), 14);
      EXPECT_EQ(h.con.beeps(), 3);  // the message, the completion screen's and the heading
    } else {
      EXPECT_EQ(h.st.MENU_COUNT, 6);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(h.trimmed(12 + i), kSixEntries[static_cast<std::size_t>(i)]);
      EXPECT_EQ(h.con.beeps(), 2);  // the message and the completion screen's: no warning heading
    }
  }
}

TEST(ListAppend, WithTheFileLeavesTheMessageToTheFile) {
  Harness h;
  prepare(h, 1, 2, 4);  // APPEND_TO_FILE has set FILE_STATE 2 before it appends
  EXPECT_TRUE(testing_support::returns([&] { list::LIST_APPEND(h.p); }));
  EXPECT_EQ(h.st.LIST_COUNT, 5);
  EXPECT_EQ(h.st.ANAGRAM_LIST[5], "MONDO CIAO");
  EXPECT_EQ(h.st.LIST_STATE, 2);
  EXPECT_EQ(h.st.FILE_STATE, 2);
  EXPECT_EQ(h.con.beeps(), 0);
  EXPECT_EQ(h.trimmed(20), "");
}

TEST(ListAppend, NeverTakesTheListPastAHundred) {
  Harness h;
  prepare(h, 1, 0, 100);
  EXPECT_TRUE(testing_support::returns([&] { list::LIST_APPEND(h.p); }));
  EXPECT_EQ(h.st.LIST_COUNT, 100);
  EXPECT_EQ(h.st.ANAGRAM_LIST[100], "ANAGRAMMA 100");
  EXPECT_EQ(h.st.ANAGRAM_LIST[101], "");
}

TEST(CapacityWarning, BStandsBelowTheFiveEntriesOfAFullTiedList) {
  Harness h;
  prepare(h, 2, 2, 100);
  h.run(app::Step::CompletionMenu);
  EXPECT_EQ(h.st.MENU_COUNT, 5);
  EXPECT_EQ(h.trimmed(12), "   Visualizza la lista");
  EXPECT_EQ(h.trimmed(16), "   Modifica la frase iniziale");
  EXPECT_EQ(h.trimmed(17), "");
  EXPECT_EQ(h.trimmed(18), "      ATTENZIONE !!");
  EXPECT_EQ(h.fg(18, 7), 26);
  EXPECT_EQ(h.trimmed(20), "La lista e il file PROVA.ANA contengono 100 anagrammi (numero massimo) !");
  EXPECT_EQ(h.trimmed(21), "Ripartendo con l'anagramma della STESSA frase, verrà creata una NUOVA lista,");
  EXPECT_EQ(h.trimmed(22), "che non potrà essere salvata in PROVA.ANA, ma in un NUOVO file!");
  EXPECT_EQ(h.fg(20, 19), 14);
  EXPECT_EQ(h.fg(20, 20), 15);  // the name in bright white
  EXPECT_EQ(h.fg(20, 28), 15);
  EXPECT_EQ(h.fg(20, 29), 14);
  EXPECT_EQ(h.fg(22, 32), 14);
  EXPECT_EQ(h.fg(22, 33), 15);
  EXPECT_EQ(h.fg(22, 42), 14);
  EXPECT_EQ(h.fg(21, 1), 14);
}

TEST(CapacityWarning, CNamesTheLoadedFile) {
  Harness h;
  h.st.CLEAR_WIDTH = 1;
  h.st.FILE_NAME = "prova.ana";
  list::CAPACITY_WARNING_C(h.p);
  EXPECT_EQ(h.trimmed(18), "      ATTENZIONE !!");
  EXPECT_EQ(h.trimmed(20), "Il file PROVA.ANA contiene 100 anagrammi (numero massimo) !");
  EXPECT_EQ(h.trimmed(21), "Ripartendo con l'anagramma della STESSA frase, verrà creata una NUOVA lista,");
  EXPECT_EQ(h.trimmed(22), "che non potrà essere salvata in PROVA.ANA, ma in un NUOVO file!");
  EXPECT_EQ(h.fg(20, 8), 14);
  EXPECT_EQ(h.fg(20, 9), 15);
  EXPECT_EQ(h.fg(20, 18), 14);
  EXPECT_EQ(h.con.beeps(), 1);
  EXPECT_EQ(h.con.screen().foreground(), 15);  // leaves the normal colours current
  EXPECT_EQ(h.con.screen().background(), 0);
}

TEST(FullList, SavedUnderANewNameIsClosedAndDroppedAtTheNextStart) {
  Harness h;
  prepare(h, 2, 0, 100);
  h.st.PHRASE = "CIAO MONDO";
  h.st.FILE_NAME.clear();
  // "Salva la lista in un file", a new name, the key after the confirmation.
  h.key(KeyName::Enter).type("piena").key(KeyName::Enter).type("x");
  EXPECT_EQ(app::dispatch(h.p, app::Step::CompletionMenu), app::Step::PhraseScreen);
  EXPECT_EQ(h.st.LIST_STATE, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.st.SAME_PHRASE_RESTART, 1);
  EXPECT_EQ(h.st.LIST_COUNT, 100);
  const std::string saved = h.dir.read("piena.ana");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 101);

  // The phrase screen is tied to no file: the save entry is on offer; help page 2.
  h.key(KeyName::F1).type("x").key(KeyName::Enter);
  Snaps snaps(h, {9});
  EXPECT_EQ(app::dispatch(h.p, app::Step::PhraseScreen), app::Step::WorkbenchFromPhraseMenu);
  EXPECT_EQ(h.st.MENU_COUNT, 4);
  EXPECT_EQ(snaps.trimmed(9, 1).substr(0, 2), "2 ");

  // "Anagramma la frase" drops the full list and shows the phrase screen again.
  EXPECT_EQ(app::dispatch(h.p, app::Step::WorkbenchFromPhraseMenu), app::Step::PhraseScreen);
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  // The next start of the workbench begins a new list tied to no file.
  h.st.LIST_STATE = 2;  // whatever it was, the workbench's start sets it from the empty list
  EXPECT_FALSE(testing_support::returns([&] { app::dispatch(h.p, app::Step::WorkbenchFromPhraseMenu); }));
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.LIST_STATE, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.dir.read("piena.ana"), saved);
}

TEST(FullList, HundredthEntryToListAndFileThenSamePhraseDropsIt) {
  Harness h;
  prepare(h, 1, 1, 99);
  h.st.PHRASE = "CIAO MONDO";
  std::string bytes;
  for (int k = 0; k <= 99; ++k) bytes += "\"" + h.st.ANAGRAM_LIST[static_cast<std::size_t>(k)] + "\"\r\n";
  h.dir.write("Prova.ana", bytes);
  ScreenLog log(h);
  // "Aggiungi alla lista e al file", the key after its confirmation.
  h.key(KeyName::Enter).type("x");
  EXPECT_EQ(app::dispatch(h.p, app::Step::CompletionMenu), app::Step::CompletionScreen);
  ASSERT_EQ(log.waits(), 2u);
  EXPECT_EQ(log.row(1, 20), "Lista e file PROVA.ANA aggiornati ! Premi un tasto.");
  EXPECT_EQ(h.st.LIST_COUNT, 100);
  EXPECT_EQ(h.dir.read("Prova.ana"), bytes + "\"MONDO CIAO\"\r\n");

  // Warning B over five entries; "Riparti con la stessa frase" is the third.
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(h.p, app::Step::CompletionScreen), app::Step::CompletionMenu);
  EXPECT_EQ(app::dispatch(h.p, app::Step::CompletionMenu), app::Step::WorkbenchEntry);
  EXPECT_EQ(h.st.MENU_COUNT, 5);
  EXPECT_EQ(h.st.FILE_STATE, 1);
  EXPECT_EQ(app::dispatch(h.p, app::Step::WorkbenchEntry), app::Step::PhraseScreen);
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.FILE_STATE, 0);
}
