// Saving the phrase and the list to a new file, appending and rewriting, against the bytes on disk.
#include <filesystem>
#include <optional>

#include "files/files.h"
#include "files/name_prompt.h"
#include "support/files_support.h"
#include "support/list_support.h"

using files::SaveResult;
using files_support::kThreeLines;
using files_support::Snaps;
using testing_support::Harness;
using namespace console;

namespace {

void make_files(Harness& h, int n) {
  // For n = 12 this writes f0.ana to f11.ana, each a phrase without anagrams.
  for (int i = 0; i < n; ++i) h.dir.write("f" + std::to_string(i) + ".ana", "\"X\"\r\n");
  files_support::prepare(h);
}

// The save of the phrase, run until it returns or waits for a key after the scripted ones; what
// it returned, or nothing when it was still waiting.
std::optional<SaveResult> save_phrase(Harness& h) {
  std::optional<SaveResult> result;
  testing_support::returns([&] { result = files::save_phrase(h.p); });
  return result;
}

// The tied file and the list against it, as after a load or a save.
void tie(Harness& h, const std::string& name,
         session::ListFile list_file = session::ListFile::EarlierInFile) {
  h.session.file = {name};
  h.session.list_file = list_file;
}

}  // namespace

TEST(FileNamePrompt, ShowsTheInstructionsAndAsksBelowThem) {
  Harness h;
  make_files(h, 12);
  files_support::prepare(h);
  // Without Enter the answer stays unfinished, so the prompt is still open and row 12 shows "? x".
  h.type("x");
  save_phrase(h);
  EXPECT_EQ(h.trimmed(1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(h.fg(1, 1), 31);
  EXPECT_EQ(h.trimmed(4), "Inserisci il nome del file ( <= 8 lettere, senza spazi");
  EXPECT_EQ(h.trimmed(5), " e senza estensione .ANA !)");
  EXPECT_EQ(h.trimmed(6), "  Per visualizzare i files *.ANA già presenti nella cartella");
  EXPECT_EQ(h.trimmed(7), "(attualmente sono 12 ) inserisci :");
  // "(attualmente sono " fills columns 1 to 18, so the count 12 stands in columns 19 and 20.
  // Column 22 is the bracket after it, where the colour of the text must be back.
  EXPECT_EQ(h.fg(7, 19), 15);
  EXPECT_EQ(h.fg(7, 22), 14);
  EXPECT_EQ(h.trimmed(8), "--un segno $ ($) se li vuoi in ordine ALFABETICO");
  EXPECT_EQ(h.trimmed(9), "--due segni $ ($$) se li vuoi in ordine CRONOLOGICO (dal più recente)");
  EXPECT_EQ(h.trimmed(10), "  Per annullare l'operazione e tornare al menu precedente, premi solo [INVIO].");
  EXPECT_EQ(h.trimmed(12), "? x");
  EXPECT_TRUE(h.cursor().visible);
}

TEST(FileNamePrompt, RefusesBadNamesOnRow15AndAsksAgain) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  // "abcdefghi" is one letter over the limit of 8 and "a.b" contains a dot. Neither complaint
  // takes a key to close: the prompt is already waiting on row 12, and the next letter typed
  // begins the new answer.
  h.type("abcdefghi").key(KeyName::Enter).type("a.b").key(KeyName::Enter).type("$$$").key(KeyName::Enter);
  // Nine letters and Enter are keys 0 to 9, so the first complaint is seen at key 10. "a.b" and
  // Enter are keys 10 to 13, so the second is seen at key 14.
  Snaps snaps(h, {10, 14});
  save_phrase(h);
  EXPECT_EQ(snaps.trimmed(10, 15), "    Il nome è troppo lungo (> 8) !!");
  EXPECT_EQ(snaps.trimmed(10, 12), "?");
  EXPECT_EQ(snaps.trimmed(14, 15), "     Il nome contiene caratteri non consentiti !");
  EXPECT_EQ(h.dir.read("$$$.ana"), kThreeLines);  // three dollar signs are an ordinary name
}

// "~tmp-a" was once saved, and the next start took it for a killed program's temporary file and
// removed it: such a name is refused, and the prompt asks again.
TEST(FileNamePrompt, RefusesANameOfTheTemporaryFiles) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  h.type("~tmp-a").key(KeyName::Enter).type("~TMP-1").key(KeyName::Enter).type("~tmp").key(KeyName::Enter).type("x");
  Snaps snaps(h, {7, 14});
  save_phrase(h);
  EXPECT_EQ(snaps.trimmed(7, 15), "  Il nome è riservato ai file temporanei del programma !");
  EXPECT_EQ(snaps.trimmed(14, 15), "  Il nome è riservato ai file temporanei del programma !");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"~tmp.ana"});
  EXPECT_EQ(h.dir.read("~tmp.ana"), kThreeLines);
}

TEST(FileNamePrompt, BrowsingAnEmptyFolderShowsTheWarningAndAsksAgain) {
  Harness h;
  files_support::prepare(h);
  h.type("$").key(KeyName::Enter);
  // "$" and Enter are keys 0 and 1. At key 2 the title is still that of the save prompt, which
  // shows that no empty browser was opened.
  Snaps snaps(h, {2});
  save_phrase(h);
  EXPECT_EQ(snaps.trimmed(2, 15), "          ATTENZIONE !!");
  EXPECT_EQ(snaps.trimmed(2, 17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
  EXPECT_EQ(snaps.trimmed(2, 12), "?");
  EXPECT_EQ(snaps.trimmed(2, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
}

TEST(FileNamePrompt, FullFolderTakesNoNameAndShowsThePromptAgain) {
  Harness h;
  make_files(h, 90);
  // The name is both too long and full of dots, yet row 15 must show the warning about the full
  // folder and neither of the complaints about names. The last Enter is an empty answer, which
  // cancels.
  h.type("a.b.c.d.e").key(KeyName::Enter).key(KeyName::Enter);
  Snaps snaps(h, {10});  // the key after the name
  const files::PromptResult answer = files::ask_file_name(h.p, files::PromptMode::Save);
  EXPECT_TRUE(std::holds_alternative<files::Cancelled>(answer));
  EXPECT_EQ(snaps.trimmed(10, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(snaps.trimmed(10, 12), "?");
  EXPECT_EQ(snaps.trimmed(10, 15), "          ATTENZIONE !!");
  EXPECT_EQ(snaps.trimmed(10, 17), "La cartella contiene attualmente 90 files di anagrammi");
}

TEST(SavePhrase, WritesTheFileByteForByteAndConfirmsOnRow13) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  h.session.list_file = session::ListFile::Earlier;
  h.type("Prova").key(KeyName::Enter);
  save_phrase(h);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(h.dir.read("Prova.ana"), kThreeLines);
  EXPECT_EQ(h.trimmed(13), "  La frase è salvata in PROVA.ANA. Premi un tasto");
  EXPECT_EQ(h.fg(13, 1), 26);
  EXPECT_EQ(h.session.file.name, "Prova.ana");
  EXPECT_EQ(h.session.list_file, session::ListFile::EarlierInFile);
  EXPECT_EQ(h.session.folder.file_count, 1);
  EXPECT_FALSE(h.session.folder.empty());
}

TEST(SaveList, StateAfterTheSave) {
  using session::ListFile;
  struct Case {
    int count;
    ListFile list_file;
    ListFile list_file_after;
    SaveResult result;  // a full list is closed: the same phrase starts a new one
  } cases[] = {{2, ListFile::WithCurrent, ListFile::WithCurrentInFile, SaveResult::Saved},
               {2, ListFile::Earlier, ListFile::EarlierInFile, SaveResult::Saved},
               {0, ListFile::Empty, ListFile::EmptyInFile, SaveResult::Saved},
               {100, ListFile::WithCurrent, ListFile::Empty, SaveResult::SavedFullList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 10 + static_cast<int>(c.list_file));
    Harness h;
    files_support::prepare(h);
    testing_support::set_list(h.session, "AB", std::vector<std::string>(static_cast<std::size_t>(c.count), "BA"));
    h.session.list_file = c.list_file;
    h.type("lista").key(KeyName::Enter).type("x");
    EXPECT_EQ(files::save_list(h.p), c.result);
    EXPECT_EQ(h.session.list_file, c.list_file_after);
    EXPECT_EQ(h.session.list.count(), c.count);
    std::string want = "\"AB\"\r\n";
    for (int k = 1; k <= c.count; ++k) want += "\"BA\"\r\n";
    EXPECT_EQ(h.dir.read("lista.ana"), want);
  }
}

TEST(SavePhrase, AnExistingNameInAnotherCaseIsLeftAloneAndThePromptComesBack) {
  Harness h;
  // The names differ only in case. Where the file system tells them apart, prova.ana could be
  // created beside this file, so the refusal has to come from a comparison that ignores case.
  h.dir.write("PROVA.ANA", "\"OLD\"\r\n");
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  h.type("prova").key(KeyName::Enter).type("x");
  Snaps snaps(h, {6, 7});
  save_phrase(h);
  EXPECT_EQ(snaps.trimmed(6, 1), "Questo file ESISTE GIA' !! Premi un tasto");
  EXPECT_EQ(snaps.trimmed(7, 1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(snaps.trimmed(7, 12), "?");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"PROVA.ANA"});
  EXPECT_EQ(h.dir.read("PROVA.ANA"), "\"OLD\"\r\n");
  // The refused save adds nothing to the count: the folder still has its one file.
  EXPECT_EQ(h.session.folder.file_count, 1);
  EXPECT_FALSE(h.session.tied());
}

TEST(SavePhrase, TheNinetiethFileWarnsBeneathTheConfirmation) {
  struct Case {
    int before;
    bool warning;
  } cases[] = {{88, false}, {89, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Harness h;
    make_files(h, c.before);
    // The count kept from an earlier look is not trusted: the folder is counted again.
    h.session.folder.set_count(0);
    files_support::three_line_list(h.session);
    h.type("nuovo").key(KeyName::Enter);
    save_phrase(h);
    EXPECT_EQ(h.trimmed(13), "  La frase è salvata in NUOVO.ANA. Premi un tasto");
    EXPECT_EQ(h.session.folder.file_count, c.before + 1);
    EXPECT_EQ(h.session.folder.full(), c.warning);
    // Comparing the match with c.warning checks both directions: the warning must be there at 90
    // files and must be absent at 89.
    EXPECT_EQ(h.trimmed(15) == "          ATTENZIONE !!", c.warning);
    if (c.warning) {
      EXPECT_EQ(h.trimmed(17), "La cartella contiene attualmente 90 files di anagrammi");
      EXPECT_EQ(h.trimmed(20), "nuovi files !!!");
    }
  }
}

TEST(SavePhrase, AFullFolderWritesNothingUntilTheUserCancels) {
  // 90, or more copied in from outside; a count kept from before says nothing.
  for (int files : {90, 95}) {
    SCOPED_TRACE(files);
    Harness h;
    make_files(h, files);
    // The false count of 10 would leave plenty of room. Only a fresh count can refuse the name and
    // show the true figure, 90 or 95.
    h.session.folder.set_count(10);
    files_support::three_line_list(h.session);
    // "nuovo" and Enter are keys 0 to 5. The second Enter, key 6, answers the prompt that has come
    // back and cancels, so save_phrase returns Cancelled and not an empty result.
    h.type("nuovo").key(KeyName::Enter).key(KeyName::Enter);
    Snaps snaps(h, {6});
    EXPECT_EQ(save_phrase(h), SaveResult::Cancelled);
    EXPECT_EQ(snaps.trimmed(6, 15), "          ATTENZIONE !!");
    EXPECT_EQ(snaps.trimmed(6, 17), "La cartella contiene attualmente " + std::to_string(files) + " files di anagrammi");
    EXPECT_EQ(snaps.trimmed(6, 12), "?");
    EXPECT_FALSE(h.dir.exists("nuovo.ana"));
    EXPECT_FALSE(h.session.tied());
  }
}

// Another program fills the folder while this one's prompt is open: the save, checked again
// under the folder's lock, writes nothing and the prompt comes back with the warning.
TEST(SavePhrase, AFolderFilledMeanwhileTakesNoNinetyFirstFile) {
  Harness h;
  make_files(h, 89);
  files_support::three_line_list(h.session);
  h.type("nuovo").key(KeyName::Enter).key(KeyName::Enter);
  // Five keys read means that "nuovo" is typed and Enter is still to come. The prompt thus opened
  // with 89 files and room for one more, and the ninetieth appears before the answer is given. If
  // the hook ran again at the same point it would only write the same file, so the count would
  // stay at 90.
  h.con.on_wait = [&h] {
    if (h.con.keys_read() == 5) h.dir.write("altro.ana", "\"X\"\r\n");
  };
  EXPECT_EQ(save_phrase(h), SaveResult::Cancelled);
  EXPECT_FALSE(h.dir.exists("nuovo.ana"));
  EXPECT_EQ(h.session.folder.file_count, 90);
  EXPECT_TRUE(h.session.folder.full());
}

TEST(SavePhrase, AnEmptyAnswerSavesNothing) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  // Enter alone is the empty answer. The call needs no further key, so it is made directly and
  // must return by itself.
  h.key(KeyName::Enter);
  EXPECT_EQ(files::save_phrase(h.p), SaveResult::Cancelled);
  EXPECT_TRUE(h.dir.names().empty());
  EXPECT_FALSE(h.session.tied());
  EXPECT_EQ(h.trimmed(1), "");  // the screen is cleared for the caller
}

TEST(SavePhrase, ALeftoverTemporaryNameNeverBlocksASave) {
  // "~tmp" in any form, left by another program or an older version, is not the program's own.
  Harness h;
  h.dir.make_dir("~tmp");
  // A file inside keeps the folder from being removed or replaced as an empty one could be. The
  // save has to work around the name, and the contents must still be there afterwards.
  h.dir.write("~tmp/dentro", "x");
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  h.type("prova").key(KeyName::Enter).type("x");
  save_phrase(h);
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"prova.ana", "~tmp"}));
  EXPECT_EQ(h.dir.read("prova.ana"), kThreeLines);
  EXPECT_EQ(h.dir.read("~tmp/dentro"), "x");
  EXPECT_TRUE(h.session.tied());
  // "~tmp" does not count as an anagram file, so only prova.ana is counted.
  EXPECT_EQ(h.session.folder.file_count, 1);
}

TEST(UnsavedWarning, EnterSavesTheListOrThePhraseByItsKind) {
  for (files::UnsavedKind kind : {files::UnsavedKind::Phrase, files::UnsavedKind::List}) {
    const bool list = kind == files::UnsavedKind::List;
    SCOPED_TRACE(list);
    Harness h;
    files_support::prepare(h);
    files_support::three_line_list(h.session);
    // The first Enter accepts the offer to save, then "w" and Enter answer the name prompt. These
    // are keys 0 to 2, so snapshot 3 is the confirmation.
    h.key(KeyName::Enter).type("w").key(KeyName::Enter);
    Snaps snaps(h, {3});
    // No key is scripted for the confirmation, so the call does not finish and returns() ends it
    // there. Its result does not matter: the snapshot and the file are what is checked.
    testing_support::returns([&] { files::warn_unsaved(h.p, kind); });
    EXPECT_EQ(snaps.trimmed(3, 13), list ? "  La lista è salvata in W.ANA. Premi un tasto"
                                         : "  La frase è salvata in W.ANA. Premi un tasto");
    // Both kinds write the same bytes, phrase and anagrams; only the word in the confirmation
    // changes.
    EXPECT_EQ(h.dir.read("w.ana"), kThreeLines);
  }
}

TEST(AppendToFile, AddsOneLineToTheFileFoundInAnyCase) {
  Harness h;
  files_support::prepare(h);
  std::string file = "\"AB\"\r\n";
  for (int k = 1; k <= 4; ++k) file += "\"BA\"\r\n";
  h.dir.write("Prova.ana", file);
  testing_support::set_list(h.session, "AB", {"BA", "BA", "BA", "BA"});
  tie(h, "prova.ana");
  h.type("x");
  Snaps snaps(h, {0});
  files::append_to_file(h.p, "B A");
  EXPECT_EQ(h.dir.read("Prova.ana"), file + "\"B A\"\r\n");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(snaps.trimmed(0, 20), "Lista e file PROVA.ANA aggiornati ! Premi un tasto.");
  EXPECT_EQ(h.session.list.count(), 5);
  EXPECT_EQ(h.session.list.entry(5), "B A");
  EXPECT_EQ(h.session.list_file, session::ListFile::WithCurrentInFile);
}

// Another program deleted or renamed the tied file: the append and the viewer's delete say the
// file was changed by another program, with the advice, as for a file changed in place; nothing
// is made again under the old name, and the list stands alone with the anagram.
TEST(AppendToFile, AFileGoneFromOutsideIsToldAsChangedAndTheAnagramStaysInTheListAlone) {
  for (const bool renamed : {false, true}) {
    for (const bool append : {true, false}) {
      SCOPED_TRACE(std::string(renamed ? "renamed" : "deleted") + (append ? ", append" : ", delete in the viewer"));
      Harness h;
      files_support::prepare(h);
      if (renamed) h.dir.write("altro.ana", "\"AB\"\r\n\"BA\"\r\n");
      testing_support::set_list(h.session, "AB", {"BA"});
      const anagram_list::AnagramList before = h.session.list;
      tie(h, "prova.ana");
      h.type("xx");
      Snaps snaps(h, {0, 1});
      if (append) {
        files::append_to_file(h.p, "B A");
      } else {
        h.session.list.remove(1);
        EXPECT_FALSE(files::rewrite_file(h.p, before));
      }
      EXPECT_EQ(snaps.trimmed(0, 1), "ERRORE n. 75  !! il file è stato cambiato da un altro programma. Premi un tasto");
      EXPECT_EQ(snaps.trimmed(1, 1), "Salva la lista con un altro nome, o carica di nuovo il file. Premi un tasto");
      EXPECT_EQ(h.dir.names(), renamed ? std::vector<std::string>{"altro.ana"} : std::vector<std::string>{});
      EXPECT_FALSE(h.session.tied());
      if (append) {
        EXPECT_EQ(h.session.list.entries, (std::vector<std::string>{"BA", "B A"}));
        EXPECT_EQ(h.session.list_file, session::ListFile::WithCurrent);
      }
    }
  }
}

// A file with no write bit is never changed, whoever runs the program: root too, whom the
// system would let write it. Nothing goes into the file nor into the list.
TEST(AppendToFile, AFileWithNoWriteBitIsNeverChanged) {
  namespace fs = std::filesystem;
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "delete in the viewer");
    Harness h;
    files_support::prepare(h);
    const std::string file = "\"AB\"\r\n\"BA\"\r\n";
    h.dir.write("prova.ana", file);
    const fs::path path = fs::path(h.dir.path()) / "prova.ana";
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing_support::set_list(h.session, "AB", {"BA"});
    const anagram_list::AnagramList before = h.session.list;
    tie(h, "prova.ana");
    h.type("x");
    Snaps snaps(h, {0});
    if (append) {
      files::append_to_file(h.p, "B A");
    } else {
      h.session.list.remove(1);
      EXPECT_FALSE(files::rewrite_file(h.p, before));
    }
    EXPECT_EQ(snaps.trimmed(0, 1), "ERRORE n. 70  !! permesso negato. Premi un tasto");
    EXPECT_EQ(h.dir.read("prova.ana"), file);
    EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
    EXPECT_TRUE(h.session.tied());
    if (append) {
      EXPECT_EQ(h.session.list.count(), 1);
    }
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST(RewriteFile, ReplacesTheFileInOneStepWhateverItsCase) {
  Harness h;
  files_support::prepare(h);
  h.dir.write("Prova.ana", kThreeLines + "\"COO DOMANI\"\r\n");
  files_support::three_line_list(h.session);  // the viewer has just deleted the third entry
  anagram_list::AnagramList before = h.session.list;
  before.entries.push_back("COO DOMANI");
  tie(h, "prova.ana");
  EXPECT_TRUE(files::rewrite_file(h.p, before));
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(h.dir.read("Prova.ana"), kThreeLines);
}

TEST(RewriteFile, AFailureIsToldAndLeavesTheFolderAsItWas) {
  // The tied name now stands for a folder, which nothing replaces. (A failed write over a file
  // leaving the old file whole is shown on a full disk.)
  Harness h;
  files_support::prepare(h);
  h.dir.make_dir("prova.ana");
  // The folder is not empty, so the test can also show that its contents survive the attempt.
  h.dir.write("prova.ana/dentro", "x");
  testing_support::set_list(h.session, "CIAO MONDO", {"DOMANI COO"});
  tie(h, "prova.ana");
  // The single key closes the error. After it the call returns false and does not ask for another
  // name, and the session stays tied to the same one.
  h.type("x");
  Snaps snaps(h, {0});
  EXPECT_FALSE(files::rewrite_file(h.p, h.session.list));
  EXPECT_EQ(snaps.trimmed(0, 1), "ERRORE n. 75  !! non è un file normale. Premi un tasto");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
  EXPECT_EQ(h.dir.read("prova.ana/dentro"), "x");
  EXPECT_TRUE(h.session.tied());
}

TEST(RewriteFile, ALeftoverTemporaryNameNeverBlocksARewrite) {
  Harness h;
  files_support::prepare(h);
  h.dir.write("prova.ana", kThreeLines);
  h.dir.make_dir("~tmp");
  files_support::three_line_list(h.session);
  const anagram_list::AnagramList before = h.session.list;
  h.session.list.remove(2);
  tie(h, "prova.ana");
  EXPECT_TRUE(files::rewrite_file(h.p, before));
  EXPECT_EQ(h.dir.read("prova.ana"), "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n");
}

TEST(AppendToFile, AWriteFailureAddsNothingAnywhere) {
  Harness h;
  files_support::prepare(h);
  h.dir.make_dir("prova.ana");  // a folder where the file should be: the open for writing fails
  testing_support::set_list(h.session, "AB", {});
  tie(h, "prova.ana", session::ListFile::EmptyInFile);
  h.type("x");
  Snaps snaps(h, {0});
  files::append_to_file(h.p, "BA");
  EXPECT_EQ(snaps.trimmed(0, 1), "ERRORE n. 75  !! non è un file normale. Premi un tasto");
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, session::ListFile::EmptyInFile);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
}
