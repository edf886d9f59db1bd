// The start screen, the start menu and the farewell, on the scripted console.
#include <filesystem>

#include "support/harness.h"

using testing_support::Harness;
using namespace console;

namespace {

void make_ana_files(Harness& h, int n) {
  for (int i = 0; i < n; ++i) h.dir.write((i % 2 ? "F" : "f") + std::to_string(i) + (i % 3 ? ".ana" : ".ANA"), "\"X\"\r\n");
}

}  // namespace

TEST(StartScreen, ShowsBannerHintAndMenu) {
  Harness h;
  make_ana_files(h, 1);
  h.run();
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.bg(1, 1), 1);
  EXPECT_EQ(h.trimmed(5), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(h.fg(5, 1), 14);
  EXPECT_EQ(h.row(7).substr(0, 39), "   Nuova frase da anagrammare          ");
  EXPECT_EQ(h.fg(7, 4), 4);
  EXPECT_EQ(h.bg(7, 39), 15);
  EXPECT_EQ(h.bg(7, 40), 0);
  EXPECT_EQ(h.trimmed(8), "   Carica un file (*.ANA) dal disco");
  EXPECT_EQ(h.fg(8, 4), 15);
  EXPECT_EQ(h.trimmed(9), "   Fine programma !!");
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_EQ(h.fg(25, 43), 17);
  EXPECT_EQ(h.bg(25, 43), 15);
  EXPECT_EQ(h.trimmed(15), "");
  EXPECT_EQ(h.con.title(), "ROTALETTERINO V 1.4");
  EXPECT_EQ(h.session.folder.file_count, 1);
}

TEST(StartScreen, FolderWarningsFollowTheFileCount) {
  struct Case {
    int files;
    bool full_warning;
    bool no_files_warning;
  };
  for (Case c : {Case{0, false, true}, Case{1, false, false}, Case{89, false, false}, Case{90, true, false},
                 Case{91, true, false}}) {
    SCOPED_TRACE(c.files);
    Harness h;
    make_ana_files(h, c.files);
    h.dir.make_dir("x.ana");          // a folder is not an anagram file
    h.dir.write("notes.txt", "hello");
    h.run();
    EXPECT_EQ(h.session.folder.file_count, c.files);
    EXPECT_EQ(h.session.folder.full(), c.files >= 90);
    EXPECT_EQ(h.session.folder.empty(), c.files == 0);
    const bool heading = h.trimmed(15) == "          ATTENZIONE !!";
    EXPECT_EQ(heading, c.full_warning || c.no_files_warning);
    if (c.full_warning) {
      EXPECT_EQ(h.trimmed(17), "La cartella contiene attualmente " + std::to_string(c.files) + " files di anagrammi");
      EXPECT_EQ(h.trimmed(20), "nuovi files !!!");
    }
    if (c.no_files_warning) {
      EXPECT_EQ(h.trimmed(17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
    }
    EXPECT_EQ(h.trimmed(9), "   Fine programma !!");
  }
}

TEST(StartMenu, ArrowsWrapRoundBothWays) {
  Harness h;
  h.key(KeyName::Up);  // from the first entry to the last
  h.run();
  EXPECT_EQ(h.fg(9, 4), 4);
  EXPECT_EQ(h.bg(9, 4), 15);
  EXPECT_EQ(h.fg(7, 4), 15);
  EXPECT_EQ(h.bg(7, 4), 0);

  Harness h2;
  h2.key(KeyName::Down, 3);  // round to the first again
  h2.type("x").key(KeyName::Left);  // other keys change nothing
  h2.run();
  EXPECT_EQ(h2.fg(7, 4), 4);
  EXPECT_EQ(h2.bg(7, 4), 15);
  EXPECT_EQ(h2.bg(8, 4), 0);
  EXPECT_EQ(h2.bg(9, 4), 0);
  EXPECT_EQ(h2.con.beeps(), 1);  // only the no-files warning beeped
}

TEST(StartMenu, F1ShowsPageOneAndComesBack) {
  Harness h;
  h.key(KeyName::Down).key(KeyName::F1);
  h.run();
  EXPECT_EQ(h.trimmed(1), "1                              MENU' INIZIALE");
  EXPECT_EQ(h.bg(1, 1), 15);
  EXPECT_EQ(h.row(25).substr(1, 78), std::string(18, ' ') + "Premi un tasto per tornare al programma !" + std::string(19, ' '));
  EXPECT_EQ(h.fg(25, 2), 20);
  EXPECT_EQ(h.bg(25, 2), 11);
  EXPECT_EQ(h.bg(25, 1), 15);

  Harness h2;
  h2.key(KeyName::Down).key(KeyName::F1).key(KeyName::Down);  // the key that closes the page does nothing more
  h2.run();
  EXPECT_EQ(h2.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h2.fg(7, 4), 4);  // the menu starts again from its first entry
  EXPECT_EQ(h2.bg(7, 4), 15);
  EXPECT_EQ(h2.bg(8, 4), 0);
}

TEST(Farewell, ThanksAndEndsTheProgram) {
  Harness h;
  h.key(KeyName::Up).key(KeyName::Enter).type("q");
  const app::RunResult r = h.run();
  EXPECT_EQ(r.why, ProgramEnded::Why::Ended);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(h.trimmed(1), "     Grazie da Zorbo per aver usato ROTALETTERINO !!");
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.trimmed(25), "Press any key to continue");
  EXPECT_EQ(h.con.keys_left(), 0u);
}

// The count kept from before is only a cache: another program may have emptied the folder.
TEST(StartScreen, RestartFromStartCountsTheFolderAgain) {
  Harness h;
  h.session.folder.set_count(90);
  h.run(session::step::RestartFromStart{});
  EXPECT_EQ(h.session.folder.file_count, 0);
  EXPECT_FALSE(h.session.folder.full());
  EXPECT_EQ(h.trimmed(17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

TEST(StartMenu, EveryMoveRedrawsTheHintAndAllEntries) {
  Harness h;
  h.key(KeyName::Down);
  int waits = 0;
  h.con.on_wait = [&] {
    if (++waits != 1) return;
    // Scribble over the hint and the entries while the menu waits: the move puts them back.
    Screen& s = h.con.screen();
    for (int r : {5, 7, 8, 9}) {
      s.locate(r, 1);
      s.print(std::string(r == 5 ? 43 : 39, '#'));
    }
  };
  h.run();
  EXPECT_EQ(h.trimmed(5), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(h.trimmed(7), "   Nuova frase da anagrammare");
  EXPECT_EQ(h.row(8).substr(0, 39), "   Carica un file (*.ANA) dal disco    ");
  EXPECT_EQ(h.trimmed(9), "   Fine programma !!");
  EXPECT_EQ(h.bg(8, 39), 15);  // the moved highlight
  EXPECT_EQ(h.bg(7, 39), 0);
}

// A temporary file a killed program left behind is gone once the program has started.
TEST(StartScreen, StartUpRemovesWhatAKilledProgramLeft) {
  Harness h;
  h.dir.write("~tmp-0123456789abcdef", "\"CIAO MONDO\"\r\n");
  h.dir.write("prova.ana", "\"CIAO MONDO\"\r\n");
  h.run();
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
}

// A copy of a file written in place that is not whole (its program killed after making it and
// before filling it) was once put back over the file and emptied it: the file stays as it is.
TEST(StartScreen, StartUpNeverPutsBackACopyThatIsNotWhole) {
  Harness h;
  const std::string file = "\"CIAO MONDO\"\r\n\"COMANDO IO\"\r\n";
  h.dir.write("prova.ana", file);
  h.dir.write("~tmp-0123456789abcdef-prova.ana", "");
  h.run();
  EXPECT_EQ(h.dir.read("prova.ana"), file);
  EXPECT_EQ(h.session.folder.file_count, 1);
  // On Windows such a name is a file caught between the two moves of a rename, never a copy: with
  // its name taken meanwhile it stays for the user to see.
  if (!testing_support::kWindows) {
    EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
  }
}

// The working folder deleted under the program: the start screen says it has gone, not that it
// holds no file, and so does the load prompt, which has nothing to browse.
TEST(StartScreen, AFolderDeletedUnderTheProgramIsSaidToBeGone) {
  Harness h;
  h.dir.write("prova.ana", "\"X\"\r\n");
  std::error_code ec;
  std::filesystem::remove_all(h.dir.path(), ec);
  // Windows may keep an open folder from being deleted; the page's file system in memory does
  // not tell a deleted folder from another (nor can anything delete the page's folder).
  constexpr bool kMayNotTell = testing_support::kWindows || !testing_support::kUnnamedTempFiles;
  if (kMayNotTell && h.folder.check().cause != platform::Cause::FolderGone) {
    GTEST_SKIP() << "this system does not tell that the working folder was deleted";
  }
  h.run();
  EXPECT_EQ(h.trimmed(15), "          ATTENZIONE !!");
  EXPECT_EQ(h.trimmed(17), "La cartella di lavoro non esiste più (ERRORE n. 75) !");
  EXPECT_EQ(h.trimmed(18), "Per salvare o caricare files, riavvia il programma in una cartella esistente.");
  EXPECT_EQ(h.trimmed(9), "   Fine programma !!");
  EXPECT_EQ(h.session.folder.file_count, 0);
}
