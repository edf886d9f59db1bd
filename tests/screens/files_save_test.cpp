// Saving the phrase and the list to a new file, appending and rewriting, against the bytes on disk.
#include <sys/stat.h>
#include <unistd.h>

#include "app/folder_warnings.h"
#include "files/files.h"
#include "files/name_prompt.h"
#include "support/files_support.h"

using files_support::kThreeLines;
using files_support::Snaps;
using testing_support::Harness;
using namespace console;

namespace {

void make_files(Harness& h, int n) {
  for (int i = 0; i < n; ++i) h.dir.write("f" + std::to_string(i) + ".ana", "\"X\"\r\n");
}

}  // namespace

TEST(FileNamePrompt, ShowsTheInstructionsAndAsksBelowThem) {
  Harness h;
  make_files(h, 12);
  files_support::prepare(h);
  h.st.SAVE_MODE = 1;
  h.type("x");
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(h.trimmed(1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.trimmed(4), "Inserisci il nome del file ( <= 8 lettere, senza spazi");
  EXPECT_EQ(h.trimmed(5), " e senza estensione .ANA !)");
  EXPECT_EQ(h.trimmed(6), "  Per visualizzare i files *.ANA già presenti nella cartella");
  EXPECT_EQ(h.trimmed(7), "(attualmente sono 12 ) inserisci :");
  EXPECT_EQ(h.fg(7, 19), 15);
  EXPECT_EQ(h.fg(7, 22), 14);
  EXPECT_EQ(h.trimmed(8), "--un segno $ ($) se li vuoi in ordine ALFABETICO");
  EXPECT_EQ(h.trimmed(9), "--due segni $ ($$) se li vuoi in ordine CRONOLOGICO (dal più recente)");
  EXPECT_EQ(h.trimmed(10), "  Per annullare l'operazione e tornare al menu precedente, premi solo [INVIO].");
  EXPECT_EQ(h.trimmed(12), "? x");
  EXPECT_TRUE(h.con.screen().cursor().visible);
}

TEST(FileNamePrompt, RefusesBadNamesOnRow15AndAsksAgain) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.st);
  h.type("abcdefghi").key(KeyName::Enter).type("a.b").key(KeyName::Enter).type("$$$").key(KeyName::Enter);
  Snaps snaps(h, {10, 14});
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(snaps.trimmed(10, 15), "    Il nome è troppo lungo (> 8) !!");
  EXPECT_EQ(snaps.trimmed(10, 12), "?");
  EXPECT_EQ(snaps.trimmed(14, 15), "     Il nome contiene caratteri non consentiti !");
  EXPECT_EQ(h.dir.read("$$$.ana"), kThreeLines);  // three dollar signs are an ordinary name
}

TEST(FileNamePrompt, BrowsingAnEmptyFolderShowsTheWarningAndAsksAgain) {
  Harness h;
  files_support::prepare(h);
  h.type("$").key(KeyName::Enter);
  Snaps snaps(h, {2});
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(snaps.trimmed(2, 15), "          ATTENZIONE !!");
  EXPECT_EQ(snaps.trimmed(2, 17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
  EXPECT_EQ(snaps.trimmed(2, 12), "?");
  EXPECT_EQ(snaps.trimmed(2, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
}

TEST(FileNamePrompt, FullFolderHandsATypedNameBackUnchecked) {
  Harness h;
  files_support::prepare(h);
  h.st.SAVE_MODE = 1;
  h.st.FILE_COUNT = 90;
  h.st.FOLDER_FULL = 1;
  h.type("a.b.c.d.e").key(KeyName::Enter);
  files::FILE_NAME_PROMPT(h.p);
  EXPECT_EQ(h.st.FILE_NAME, "a.b.c.d.e");
  EXPECT_EQ(h.trimmed(15), "          ATTENZIONE !!");
  EXPECT_EQ(h.trimmed(17), "La cartella contiene attualmente 90 files di anagrammi");
}

TEST(SavePhrase, WritesTheFileByteForByteAndConfirmsOnRow13) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.st);
  h.st.LIST_STATE = 1;
  h.type("Prova").key(KeyName::Enter);
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(h.dir.read("Prova.ana"), kThreeLines);
  EXPECT_EQ(h.trimmed(13), "  La frase è salvata in PROVA.ANA. Premi un tasto");
  EXPECT_EQ(h.fg(13, 1), 26);
  EXPECT_EQ(h.st.FILE_NAME, "Prova.ana");
  EXPECT_EQ(h.st.FILE_STATE, 1);
  EXPECT_EQ(h.st.FILE_COUNT, 1);
  EXPECT_EQ(h.st.NO_FILES, 0);
}

TEST(SaveList, StateAfterTheSave) {
  struct Case {
    int count, list_state, file_state_after, list_state_after, same_phrase;
  } cases[] = {{2, 2, 2, 2, 0}, {2, 1, 1, 1, 0}, {100, 2, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 10 + c.list_state);
    Harness h;
    files_support::prepare(h);
    h.st.ANAGRAM_LIST[0] = "AB";
    for (int k = 1; k <= c.count; ++k) h.st.ANAGRAM_LIST[static_cast<std::size_t>(k)] = "BA";
    h.st.LIST_COUNT = c.count;
    h.st.LIST_STATE = c.list_state;
    h.type("lista").key(KeyName::Enter).type("x");
    files::SAVE_LIST(h.p);
    EXPECT_EQ(h.st.FILE_STATE, c.file_state_after);
    EXPECT_EQ(h.st.LIST_STATE, c.list_state_after);
    EXPECT_EQ(h.st.SAME_PHRASE_RESTART, c.same_phrase);
    EXPECT_EQ(h.st.LIST_COUNT, c.count);
    std::string want = "\"AB\"\r\n";
    for (int k = 1; k <= c.count; ++k) want += "\"BA\"\r\n";
    EXPECT_EQ(h.dir.read("lista.ana"), want);
  }
}

TEST(SavePhrase, AnExistingNameInAnotherCaseIsLeftAloneAndThePromptComesBack) {
  Harness h;
  h.dir.write("PROVA.ANA", "\"OLD\"\r\n");
  files_support::prepare(h);
  files_support::three_line_list(h.st);
  h.type("prova").key(KeyName::Enter).type("x");
  Snaps snaps(h, {6, 7});
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(snaps.trimmed(6, 1), "Questo file ESISTE GIA' !! Premi un tasto");
  EXPECT_EQ(snaps.trimmed(7, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(snaps.trimmed(7, 12), "?");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"PROVA.ANA"});
  EXPECT_EQ(h.dir.read("PROVA.ANA"), "\"OLD\"\r\n");
  EXPECT_EQ(h.st.FILE_COUNT, 1);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.st.LAST_ERROR, 0);
}

TEST(SavePhrase, TheNinetiethFileWarnsBeneathTheConfirmation) {
  struct Case {
    int before;
    bool warning;
  } cases[] = {{88, false}, {89, true}, {91, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Harness h;
    files_support::prepare(h);
    h.st.FILE_COUNT = c.before;
    app::SET_FOLDER_FLAGS(h.st);
    files_support::three_line_list(h.st);
    h.type("nuovo").key(KeyName::Enter);
    h.run(app::Step::SavePhrase);
    EXPECT_EQ(h.trimmed(13), "  La frase è salvata in NUOVO.ANA. Premi un tasto");
    EXPECT_EQ(h.st.FILE_COUNT, c.before + 1);
    EXPECT_EQ(h.st.FOLDER_FULL, c.warning ? 1 : 0);
    EXPECT_EQ(h.trimmed(15) == "          ATTENZIONE !!", c.warning);
    if (c.warning) {
      EXPECT_EQ(h.trimmed(17), "La cartella contiene attualmente 90 files di anagrammi");
      EXPECT_EQ(h.trimmed(20), "nuovi files !!!");
    }
  }
}

TEST(SavePhrase, AFullFolderWritesNothingUntilTheUserCancels) {
  Harness h;
  files_support::prepare(h);
  h.st.FILE_COUNT = 90;
  app::SET_FOLDER_FLAGS(h.st);
  files_support::three_line_list(h.st);
  h.type("nuovo").key(KeyName::Enter).key(KeyName::Enter);
  Snaps snaps(h, {6});
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(snaps.trimmed(6, 15), "          ATTENZIONE !!");
  EXPECT_EQ(snaps.trimmed(6, 12), "?");
  EXPECT_TRUE(h.dir.names().empty());
  EXPECT_EQ(h.st.FILE_NAME, "");
  EXPECT_EQ(h.st.FILE_STATE, 0);
}

TEST(SavePhrase, AnEmptyAnswerSavesNothing) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.st);
  h.key(KeyName::Enter);
  files::SAVE_PHRASE(h.p);
  EXPECT_TRUE(h.dir.names().empty());
  EXPECT_EQ(h.st.FILE_NAME, "");
  EXPECT_EQ(h.trimmed(1), "");  // the screen is cleared for the caller
}

TEST(SavePhrase, AFolderInTheWayOfTheTemporaryFileAbandonsTheSave) {
  Harness h;
  h.dir.make_dir("~tmp");
  files_support::prepare(h);
  files_support::three_line_list(h.st);
  h.type("prova").key(KeyName::Enter).type("x");
  Snaps snaps(h, {6, 7});
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(snaps.trimmed(6, 1), "ERRORE n. 75  !!");
  EXPECT_EQ(snaps.trimmed(7, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"~tmp"});
  EXPECT_EQ(h.st.LIST_COUNT, 2);
  EXPECT_EQ(h.st.FILE_STATE, 0);
  EXPECT_EQ(h.st.FILE_COUNT, 0);
}

TEST(SaveList, AReadOnlyFolderShowsTheErrorAndAsksAgain) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.st);
  ::chmod(h.dir.path().c_str(), 0555);
  if (::access(h.dir.path().c_str(), W_OK) == 0)
    GTEST_SKIP() << "running as root: chmod does not stop writes";
  h.type("prova").key(KeyName::Enter).type("x");
  Snaps snaps(h, {6, 7});
  h.run(app::Step::SavePhrase);
  EXPECT_EQ(snaps.trimmed(6, 1), "ERRORE n. 70  !!");
  EXPECT_EQ(snaps.trimmed(7, 12), "?");
  EXPECT_TRUE(h.dir.names().empty());
  EXPECT_EQ(h.st.LIST_COUNT, 2);
}

TEST(SaveUnsavedWork, SavesTheListOrThePhraseByUnsavedKind) {
  for (int kind : {0, 1}) {
    Harness h;
    files_support::prepare(h);
    files_support::three_line_list(h.st);
    h.st.UNSAVED_KIND = kind;
    h.type("w").key(KeyName::Enter);
    Snaps snaps(h, {2});
    try {
      files::SAVE_UNSAVED_WORK(h.p);
    } catch (const ProgramEnded&) {
    }
    EXPECT_EQ(snaps.trimmed(2, 13), kind ? "  La lista è salvata in W.ANA. Premi un tasto"
                                         : "  La frase è salvata in W.ANA. Premi un tasto");
    EXPECT_EQ(h.dir.read("w.ana"), kThreeLines);
  }
}

TEST(AppendToFile, AddsOneLineToTheFileFoundInAnyCase) {
  Harness h;
  files_support::prepare(h);
  std::string file = "\"AB\"\r\n";
  for (int k = 1; k <= 4; ++k) {
    file += "\"BA\"\r\n";
    h.st.ANAGRAM_LIST[static_cast<std::size_t>(k)] = "BA";
  }
  h.dir.write("Prova.ana", file);
  h.st.ANAGRAM_LIST[0] = "AB";
  h.st.LIST_COUNT = 4;
  h.st.LIST_STATE = 1;
  h.st.FILE_STATE = 1;
  h.st.FILE_NAME = "prova.ana";
  h.st.CURRENT_ANAGRAM = "B A";
  h.type("x");
  Snaps snaps(h, {0});
  files::APPEND_TO_FILE(h.p);
  EXPECT_EQ(h.dir.read("Prova.ana"), file + "\"B A\"\r\n");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(snaps.trimmed(0, 20), "Lista e file PROVA.ANA aggiornati ! Premi un tasto.");
  EXPECT_EQ(h.st.LIST_COUNT, 5);
  EXPECT_EQ(h.st.ANAGRAM_LIST[5], "B A");
  EXPECT_EQ(h.st.LIST_STATE, 2);
  EXPECT_EQ(h.st.FILE_STATE, 2);
}

TEST(AppendToFile, AFileGoneFromOutsideIsNotMadeAgainAndTheListStays) {
  Harness h;
  files_support::prepare(h);
  h.st.ANAGRAM_LIST[0] = "AB";
  h.st.ANAGRAM_LIST[1] = "BA";
  h.st.LIST_COUNT = 1;
  h.st.LIST_STATE = 1;
  h.st.FILE_STATE = 1;
  h.st.FILE_NAME = "gone.ana";
  h.st.CURRENT_ANAGRAM = "BA";
  h.type("x");
  Snaps snaps(h, {0});
  files::APPEND_TO_FILE(h.p);
  EXPECT_EQ(snaps.trimmed(0, 1), "File non trovato !! Premi un tasto");
  EXPECT_TRUE(h.dir.names().empty());
  EXPECT_EQ(h.st.LIST_COUNT, 1);
  EXPECT_EQ(h.st.LIST_STATE, 1);
  EXPECT_EQ(h.st.FILE_STATE, 1);
  EXPECT_EQ(h.st.LAST_ERROR, 0);
}

TEST(RewriteFile, ReplacesTheFileInOneStepWhateverItsCase) {
  Harness h;
  files_support::prepare(h);
  h.dir.write("Prova.ana", kThreeLines + "\"COO DOMANI\"\r\n");
  files_support::three_line_list(h.st);  // the viewer has just deleted the third entry
  h.st.FILE_STATE = 1;
  h.st.FILE_NAME = "prova.ana";
  files::REWRITE_FILE(h.p);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(h.dir.read("Prova.ana"), kThreeLines);
}

TEST(RewriteFile, AFailureLeavesTheOldFileWhole) {
  Harness h;
  files_support::prepare(h);
  h.dir.write("prova.ana", kThreeLines);
  h.dir.make_dir("~tmp");
  files_support::three_line_list(h.st);
  h.st.LIST_COUNT = 1;
  h.st.FILE_STATE = 1;
  h.st.FILE_NAME = "prova.ana";
  h.type("x");
  Snaps snaps(h, {0});
  files::REWRITE_FILE(h.p);
  EXPECT_EQ(snaps.trimmed(0, 1), "ERRORE n. 75  !!");
  EXPECT_EQ(h.dir.read("prova.ana"), kThreeLines);
  EXPECT_EQ(h.st.FILE_STATE, 1);
}

TEST(AppendToFile, AWriteFailureAddsNothingAnywhere) {
  Harness h;
  files_support::prepare(h);
  h.dir.make_dir("prova.ana");  // a folder where the file should be: the open for writing fails
  h.st.ANAGRAM_LIST[0] = "AB";
  h.st.LIST_COUNT = 0;
  h.st.LIST_STATE = 0;
  h.st.FILE_STATE = 1;
  h.st.FILE_NAME = "prova.ana";
  h.st.CURRENT_ANAGRAM = "BA";
  h.type("x");
  Snaps snaps(h, {0});
  files::APPEND_TO_FILE(h.p);
  EXPECT_EQ(snaps.trimmed(0, 1), "ERRORE n. 75  !!");
  EXPECT_EQ(h.st.LIST_COUNT, 0);
  EXPECT_EQ(h.st.LIST_STATE, 0);
  EXPECT_EQ(h.st.FILE_STATE, 1);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
}
