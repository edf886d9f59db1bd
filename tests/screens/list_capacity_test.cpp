// Appending to the anagram list from the completion menus, up to the full list and its warnings.
#include <algorithm>
#include <string>
#include <vector>

#include "anafile/ana_format.h"
#include "files/files.h"
#include "list/list_screens.h"
#include "support/files_support.h"
#include "support/harness.h"
#include "support/list_support.h"

using files_support::Snaps;
using session::ListFile;
using testing_support::Harness;
using testing_support::ScreenLog;
using namespace console;

namespace {

// The completion screen on the anagram MONDO CIAO just finished on CIAO MONDO.
const session::step::CompletionScreen kDone{{false, {"MONDO CIAO", ""}}};

// The phrase CIAO MONDO with a list of `count` entries.
void prepare(Harness& h, ListFile list_file, int count) {
  testing_support::set_list(h.session, "CIAO MONDO", testing_support::numbered_entries(count));
  h.session.list_file = list_file;
  h.session.file = {"Prova.ana"};
}

const std::vector<std::string> kSixEntries = {
    "   Salva la lista in un file",   "   Visualizza la lista", "   Esporta la lista in un file di testo",
    "   Riparti con la stessa frase", "   Riparti dall'inizio", "   Modifica la frase iniziale"};

}  // namespace

TEST(ListAppend, FromTheCompletionMenuUpToAHundred) {
  struct Case {
    ListFile list_file;
    int count_before;
    bool warning_a;
  };
  for (Case c : {Case{ListFile::Empty, 0, false}, Case{ListFile::Earlier, 98, false},
                 Case{ListFile::Earlier, 99, true}}) {
    SCOPED_TRACE(c.count_before);
    Harness h;
    prepare(h, c.list_file, c.count_before);
    ScreenLog log(h);
    h.key(KeyName::Enter).type("x");  // "Crea lista anagrammi" or "Aggiungi alla lista", then the message
    EXPECT_EQ(testing_support::finished(h.run(kDone)), kDone.done);

    const int count = c.count_before + 1;
    EXPECT_EQ(h.session.list.count(), count);
    EXPECT_EQ(h.session.list.entry(count), "MONDO CIAO");
    if (count > 1) {
      EXPECT_EQ(h.session.list.entry(count - 1), "ANAGRAMMA " + std::to_string(count - 1));
    }
    EXPECT_EQ(h.session.list.phrase, "CIAO MONDO");
    EXPECT_EQ(h.session.list_file, ListFile::WithCurrent);

    // The message waits for its own key before the completion screen and its menu come back.
    ASSERT_EQ(log.waits(), 3u);
    EXPECT_EQ(log.row(1, 20), "   Lista aggiornata ! Premi un tasto");
    EXPECT_EQ(log.beeps(1) - log.beeps(0), 1);
    const int beeps_after_message = h.con.beeps() - log.beeps(1);

    if (c.warning_a) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(h.trimmed(12 + i), kSixEntries[static_cast<std::size_t>(i)]);
      EXPECT_EQ(h.trimmed(15), "      ATTENZIONE !!");
      EXPECT_EQ(h.fg(15, 7), 26);
      EXPECT_EQ(h.trimmed(16), "");  // three entries only
      EXPECT_EQ(h.trimmed(17), "La lista contiene 100 anagrammi (numero massimo)");
      EXPECT_EQ(h.trimmed(18), "ed è necessario salvarla in un file !");
      EXPECT_EQ(h.trimmed(19),
                "Ripartendo con l'anagramma della STESSA frase, verrà creata una NUOVA lista.");
      for (int r : {17, 18, 19}) {
        EXPECT_EQ(h.fg(r, 1), 14);
        EXPECT_EQ(h.bg(r, 1), 0);
      }
      EXPECT_EQ(h.fg(19, 70), 14);
      EXPECT_EQ(beeps_after_message, 2);  // the completion screen's and the heading's
    } else {
      for (int i = 0; i < 6; ++i) EXPECT_EQ(h.trimmed(12 + i), kSixEntries[static_cast<std::size_t>(i)]);
      EXPECT_EQ(h.trimmed(18), "");
      EXPECT_EQ(beeps_after_message, 1);  // the completion screen's: no warning heading
    }
  }
}

TEST(ListAppend, WithTheFileShowsOnlyTheFilesMessage) {
  Harness h;
  prepare(h, ListFile::EarlierInFile, 4);
  h.dir.write("Prova.ana", anafile::ana_bytes(h.session.list));
  ScreenLog log(h);
  h.type("x");
  EXPECT_TRUE(testing_support::returns([&] { files::append_to_file(h.p, "MONDO CIAO"); }));
  EXPECT_EQ(h.session.list.count(), 5);
  EXPECT_EQ(h.session.list.entry(5), "MONDO CIAO");
  EXPECT_EQ(h.session.list_file, ListFile::WithCurrentInFile);
  // One message, one beep, one key: the list's own message is not shown as well.
  ASSERT_EQ(log.waits(), 1u);
  EXPECT_EQ(log.row(0, 20), "Lista e file PROVA.ANA aggiornati ! Premi un tasto.");
  EXPECT_EQ(h.con.beeps(), 1);
}

TEST(ListAppend, NeverTakesTheListPastAHundred) {
  Harness h;
  prepare(h, ListFile::Earlier, 100);
  EXPECT_TRUE(testing_support::returns([&] { list::add_to_list(h.p, "MONDO CIAO"); }));
  EXPECT_EQ(h.session.list.count(), 100);
  EXPECT_EQ(h.session.list.entry(100), "ANAGRAMMA 100");
  EXPECT_EQ(h.con.beeps(), 0);  // and no message
}

TEST(CapacityWarning, BStandsBelowTheFiveEntriesOfAFullTiedList) {
  Harness h;
  prepare(h, ListFile::WithCurrentInFile, 100);
  h.run(kDone);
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
  h.session.list_file = ListFile::EarlierInFile;
  h.session.file = {"prova.ana"};
  list::show_capacity_warning_c(h.p);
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
  prepare(h, ListFile::WithCurrent, 100);
  // "Salva la lista in un file", a new name, the key after the confirmation.
  h.key(KeyName::Enter).type("piena").key(KeyName::Enter).type("x");
  EXPECT_EQ(app::dispatch(h.p, kDone), session::step::PhraseScreen{});
  EXPECT_EQ(h.session.list_file, ListFile::Empty);
  EXPECT_EQ(h.session.list.count(), 100);
  const std::string saved = h.dir.read("piena.ana");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 101);

  // The phrase screen is tied to no file: the save entry is on offer; help page 2.
  h.key(KeyName::F1).type("x").key(KeyName::Enter);
  Snaps snaps(h, {9});
  EXPECT_EQ(app::dispatch(h.p, session::step::PhraseScreen{}), session::step::Workbench{});
  EXPECT_EQ(h.trimmed(20), "   Salva la frase in un file");
  EXPECT_EQ(snaps.trimmed(9, 1).substr(0, 2), "2 ");

  // "Anagramma la frase" drops the full list and shows the phrase screen again.
  EXPECT_EQ(app::dispatch(h.p, session::step::Workbench{}), session::step::PhraseScreen{});
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_FALSE(h.session.tied());
  // The next start of the workbench begins a new list tied to no file.
  h.session.list_file =
      ListFile::WithCurrent;  // whatever it was, the workbench's start sets it from the empty list
  EXPECT_FALSE(testing_support::returns([&] { app::dispatch(h.p, session::step::Workbench{}); }));
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, ListFile::Empty);
  EXPECT_EQ(h.dir.read("piena.ana"), saved);
}

TEST(FullList, HundredthEntryToListAndFileThenSamePhraseDropsIt) {
  Harness h;
  prepare(h, ListFile::EarlierInFile, 99);
  std::string bytes = "\"CIAO MONDO\"\r\n";
  for (const std::string& entry : h.session.list.entries) bytes += "\"" + entry + "\"\r\n";
  h.dir.write("Prova.ana", bytes);
  ScreenLog log(h);
  // "Aggiungi alla lista e al file", the key after its confirmation.
  h.key(KeyName::Enter).type("x");
  EXPECT_EQ(app::dispatch(h.p, kDone), kDone);
  ASSERT_EQ(log.waits(), 2u);
  EXPECT_EQ(log.row(1, 20), "Lista e file PROVA.ANA aggiornati ! Premi un tasto.");
  EXPECT_EQ(h.session.list.count(), 100);
  EXPECT_EQ(h.dir.read("Prova.ana"), bytes + "\"MONDO CIAO\"\r\n");

  // Warning B over five entries; "Riparti con la stessa frase" is the third.
  h.key(KeyName::Down, 2).key(KeyName::Enter);
  EXPECT_EQ(app::dispatch(h.p, kDone), session::step::Workbench{});
  ASSERT_EQ(log.waits(), 5u);
  EXPECT_EQ(log.row(4, 14), "   Riparti con la stessa frase");
  EXPECT_EQ(log.row(4, 16), "   Modifica la frase iniziale");  // the fifth and last entry
  EXPECT_EQ(log.row(4, 17), "");
  EXPECT_EQ(log.row(4, 18), "      ATTENZIONE !!");
  EXPECT_EQ(h.session.list_file, ListFile::WithCurrentInFile);
  EXPECT_EQ(app::dispatch(h.p, session::step::Workbench{}), session::step::PhraseScreen{});
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, ListFile::WithCurrent);
}
