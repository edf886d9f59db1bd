// The file browser: the grid, its moves, delete, rename, F1, and folders filled from outside.
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "files/browser.h"
#include "files/files.h"
#include "support/files_support.h"
#include "support/list_support.h"

using files::BrowseOrder;
using files::PromptMode;
using files_support::Snaps;
using testing_support::Harness;
using namespace console;

namespace {

// Each file is 6 bytes long, four for the quoted AB and two for the line end. The folder is
// prepared after the writes, because the count of files in the session is taken then.
void make_files(Harness& h, std::initializer_list<const char*> names) {
  for (const char* n : names) h.dir.write(n, "\"AB\"\r\n");
  files_support::prepare(h);
}

// Two digits make name order and number order agree: with 97 files f00 comes first, f89 is the
// ninetieth and f96 the last.
void make_numbered(Harness& h, int n) {
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.ana", i);
    h.dir.write(name, "\"AB\"\r\n");
  }
  files_support::prepare(h);
}

// The selected cell as (grid row, grid column), from the highlight on screen.
std::pair<int, int> selection(const Harness& h) {
  // The grid takes screen rows 2 to 19, with five cells of 16 columns starting at columns 1, 17,
  // 33, 49 and 65. A highlight at row 3, column 17 gives {2, 2}.
  for (int r = 2; r <= 19; ++r) {
    for (int c = 1; c <= 5; ++c) {
      if (h.bg(r, (c - 1) * 16 + 1) == 15) return {r - 1, c};
    }
  }
  return {0, 0};
}

// The browser's answer, or nothing when it was still waiting for a key after the scripted ones.
std::optional<files::BrowseResult> browse(Harness& h, BrowseOrder order, PromptMode mode) {
  // Set only if browse_files returns. A test that lets the keys run out instead finds the screen
  // as the browser last drew it.
  std::optional<files::BrowseResult> result;
  testing_support::returns([&] { result = files::browse_files(h.p, order, mode); });
  return result;
}

// The save of the phrase, run until it returns or waits for a key after the scripted ones.
void save_phrase(Harness& h) {
  testing_support::returns([&] { files::save_phrase(h.p); });
}

}  // namespace

TEST(FileBrowser, SevenFilesMakeTwoRowsInNameOrder) {
  Harness h;
  make_files(h, {"g.ana", "B.ANA", "a.ana", "d.ana", "C.ana", "f.ana", "e.ana"});
  h.key(KeyName::Escape);
  const auto answer = browse(h, BrowseOrder::ByName, PromptMode::Load);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(std::holds_alternative<files::Closed>(*answer));  // ESC picks no file
  EXPECT_EQ(h.trimmed(1), "");
  EXPECT_EQ(h.row(2), "A.ANA           B.ANA           C.ANA           D.ANA           E.ANA           ");
  EXPECT_EQ(h.trimmed(3), "F.ANA           G.ANA");
  EXPECT_EQ(h.trimmed(4), "");  // the summary row is cleared
  EXPECT_EQ(h.trimmed(20), "Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:");
  EXPECT_EQ(h.trimmed(21), "---> Premi [INVIO] per caricare il file");
  EXPECT_EQ(h.trimmed(22), "---> Premi [CANC] per cancellare il file dal disco");
  EXPECT_EQ(h.trimmed(23), "---> Premi [HOME] per rinominare il file");
  EXPECT_EQ(h.trimmed(24), "      oppure premi [ESC] per tornare al menu precedente.");
  EXPECT_EQ(h.fg(2, 1), 4);
  EXPECT_EQ(h.bg(2, 16), 15);
  EXPECT_EQ(h.bg(2, 17), 0);
  // The browser also writes its listing to dir.dir, in columns of 15 where the screen has 16, and
  // without blanks after the last name of a line. Seven files of 6 bytes give the 42.
  EXPECT_EQ(h.dir.read("dir.dir"),
            "\r\n Elenco dei files di anagrammi\r\n\r\n"
            "A.ANA          B.ANA          C.ANA          D.ANA          E.ANA\r\n"
            "F.ANA          G.ANA\r\n"
            "            7 file        42 bytes\r\n");
}

TEST(FileBrowser, MovesWrapAtTheEdgesOfTheGrid) {
  // Seven files leave two cells in the second row. Left and right wrap within their own row, so
  // five times right from column 1 ends on column 1 of the same row; up and down stop at the
  // edges, and down onto a missing cell goes to the last name.
  struct Case {
    std::vector<console::Key> keys;
    std::pair<int, int> at;
  } cases[] = {
      {{KeyName::Right, KeyName::Right, KeyName::Right, KeyName::Down}, {2, 2}},  // down from column 4 to the last name
      {{KeyName::Down, KeyName::Right, KeyName::Right}, {2, 1}},             // right past the last name
      {{KeyName::Down, KeyName::Left}, {2, 2}},                         // left from column 1 of the last row
      {{KeyName::Left}, {1, 5}},
      {{KeyName::Right, KeyName::Right, KeyName::Right, KeyName::Right, KeyName::Right}, {1, 1}},
      {{KeyName::Up, KeyName::Down, KeyName::Down, KeyName::Up}, {1, 1}},
      {{KeyName::Enter}, {1, 1}},  // in save mode ENTER does nothing
  };
  for (const Case& c : cases) {
    Harness h;
    make_numbered(h, 7);
    for (auto k : c.keys) h.key(k);
    browse(h, BrowseOrder::ByName, PromptMode::Save);
    EXPECT_EQ(selection(h), c.at) << c.keys.size();
    EXPECT_EQ(h.trimmed(3), "F05.ANA         F06.ANA");  // the rows are repainted whole
  }
}

TEST(FileBrowser, EnterLoadsTheFileByItsVeryNameOnDisk) {
  Harness h;
  h.dir.write("Prova.ANA", "\"CIAO\"\r\n\"OCIA\"\r\n");
  h.dir.write("altro.ana", "\"AB\"\r\n");
  files_support::prepare(h);
  // The dollar sign and ENTER at the name prompt open the browser. ALTRO.ANA comes first, so one
  // move right reaches PROVA.ANA.
  h.type("$").key(KeyName::Enter).key(KeyName::Right).key(KeyName::Enter);
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.session.file.name, "Prova.ANA");
  EXPECT_EQ(h.session.file.match, platform::Match::Exact);
  EXPECT_EQ(h.trimmed(1), "E' stato caricato il file PROVA.ANA");
  // The first line of the file is the phrase, so two lines give one entry in the list.
  EXPECT_EQ(h.session.list.count(), 1);
}

TEST(FileBrowser, ExactlyFiveFilesFillOneRow) {
  Harness h;
  make_numbered(h, 5);
  // With no second row, down stays put; left then wraps to column 5 and right back to column 1.
  h.key(KeyName::Down).key(KeyName::Left).key(KeyName::Right);
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(selection(h), std::make_pair(1, 1));
  EXPECT_EQ(h.trimmed(3), "");
}

TEST(FileBrowser, NinetyFilesFillRowsTwoToNineteen) {
  for (PromptMode prompt : {PromptMode::Load, PromptMode::Save}) {
    const bool mode = prompt == PromptMode::Save;
    Harness h;
    make_numbered(h, 90);
    // Ninety names fill 18 rows of five, so 17 moves down reach the last row and the other 3
    // change nothing. A wrap would have ended on row 3.
    h.key(KeyName::Down, 20).key(KeyName::Right, 4);
    browse(h, BrowseOrder::ByName, prompt);
    EXPECT_EQ(h.trimmed(19).substr(64), "F89.ANA");
    EXPECT_EQ(selection(h), std::make_pair(18, 5));
    // Save mode has no line about ENTER, which does nothing there, so its help starts a row lower;
    // both versions end on row 24.
    EXPECT_EQ(h.trimmed(20), mode ? "" : "Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:");
    EXPECT_EQ(h.trimmed(21), mode ? "Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:"
                                  : "---> Premi [INVIO] per caricare il file");
    EXPECT_EQ(h.trimmed(24), "      oppure premi [ESC] per tornare al menu precedente.");
  }
}

TEST(FileBrowser, MoreThanNinetyFilesShowTheFirstNinetyInTheOrderAsked) {
  Harness h;
  make_numbered(h, 97);
  // The last name gets by far the latest time. By name it is among the seven left out of the grid;
  // with the newest first it must lead.
  files_support::set_mtime(h.dir, "f96.ana", 2000000000);
  h.key(KeyName::Down, 30);
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(h.trimmed(19).substr(64), "F89.ANA");
  EXPECT_EQ(h.trimmed(20), "Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:");
  EXPECT_EQ(selection(h), std::make_pair(18, 1));

  EXPECT_EQ(h.trimmed(1), "Altri 7 files di anagrammi non possono essere mostrati (al massimo 90)");
  // The limit of 90 holds for the grid alone: the listing on disk and the count in the session
  // still cover all 97.
  const std::string listing = h.dir.read("dir.dir");
  EXPECT_NE(listing.find("F96.ANA"), std::string::npos);
  EXPECT_NE(listing.find(" 97 file "), std::string::npos) << listing.substr(listing.size() - 60);
  EXPECT_EQ(h.session.folder.file_count, 97);
  EXPECT_TRUE(h.session.folder.full());

  Harness h2;
  make_numbered(h2, 97);
  files_support::set_mtime(h2.dir, "f96.ana", 2000000000);
  browse(h2, BrowseOrder::NewestFirst, PromptMode::Load);
  EXPECT_EQ(h2.trimmed(2).substr(0, 7), "F96.ANA");
}

TEST(FileBrowser, TwoDollarsShowTheNewestFirst) {
  Harness h;
  make_files(h, {"old.ana", "new.ana", "mid.ana"});
  // The times are set after the folder was prepared, so the browser has to read them itself. By
  // name the order would be MID, NEW, OLD.
  files_support::set_mtime(h.dir, "old.ana", 1000000000);
  files_support::set_mtime(h.dir, "mid.ana", 1100000000);
  files_support::set_mtime(h.dir, "new.ana", 1200000000);
  browse(h, BrowseOrder::NewestFirst, PromptMode::Load);
  EXPECT_EQ(h.trimmed(2), "NEW.ANA         MID.ANA         OLD.ANA");
}

TEST(FileBrowser, DeleteAsksFirstAndEscKeepsTheFile) {
  Harness h;
  make_files(h, {"a.ana", "b.ana"});
  h.key(KeyName::Right).key(KeyName::Delete).type("x").key(KeyName::Escape);
  // Snapshots go by the number of keys read: 2 is the screen after Delete, 3 the one after the
  // ignored x.
  Snaps snaps(h, {2, 3});
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(snaps.trimmed(2, 20), "IL FILE B.ANA STA PER ESSERE CANCELLATO DAL DISCO !");
  EXPECT_EQ(snaps.screen(2).at(20, 1).fg, 14);
  EXPECT_TRUE(snaps.screen(2).at(20, 1).blink);
  EXPECT_EQ(snaps.trimmed(2, 21), "Premi [INVIO] per conferma, o [ESC] per annullare.");
  EXPECT_EQ(snaps.trimmed(3, 20),
            "IL FILE B.ANA STA PER ESSERE CANCELLATO DAL DISCO !");  // other keys wait on
  EXPECT_TRUE(h.dir.exists("b.ana"));
  EXPECT_EQ(h.session.folder.file_count, 2);
  EXPECT_EQ(selection(h), std::make_pair(1, 1));  // listed again from the first name
  EXPECT_EQ(h.trimmed(20), "Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:");
}

TEST(FileBrowser, DeleteWithEnterRemovesTheFileWhateverItsCase) {
  Harness h;
  h.dir.write("A.ANA", "x");
  h.dir.write("b.ana", "x");
  h.dir.write("c.ana", "x");
  files_support::prepare(h);
  h.key(KeyName::Delete).key(KeyName::Enter);
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"b.ana", "c.ana", "dir.dir"}));
  EXPECT_EQ(h.session.folder.file_count, 2);
  EXPECT_EQ(h.trimmed(2), "B.ANA           C.ANA");
}

TEST(FileBrowser, DeletingTheLastFileInLoadModeLeadsToTheStart) {
  Harness h;
  make_files(h, {"solo.ana"});
  // The keys open the browser from the prompt, ask for the deletion and confirm it. With nothing
  // left to pick, the load gives way to the start screen, where the program waits.
  h.type("$").key(KeyName::Enter).key(KeyName::Delete).key(KeyName::Enter);
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.session.folder.file_count, 0);
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h.trimmed(17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

TEST(FileBrowser, DeletingTheLastFileInSaveModeLeadsToTheSavePrompt) {
  Harness h;
  make_files(h, {"solo.ana"});
  files_support::three_line_list(h.session);
  h.type("$").key(KeyName::Enter).key(KeyName::Delete).key(KeyName::Enter);
  // Unlike a load, a save still makes sense in an empty folder: the browser gives way to the
  // prompt, drawn again with the new count of 0.
  save_phrase(h);
  EXPECT_FALSE(h.dir.exists("solo.ana"));
  EXPECT_TRUE(h.session.folder.empty());
  EXPECT_EQ(h.trimmed(1), "     SALVA LA FRASE O LA LISTA IN UN FILE");
  EXPECT_EQ(h.trimmed(7), "(attualmente sono 0 ) inserisci :");
  EXPECT_EQ(h.trimmed(12), "?");
}

TEST(FileBrowser, RenameOntoAnExistingNameAsksAgainAndAnEmptyAnswerRenamesNothing) {
  Harness h;
  make_files(h, {"a.ana", "B.ana"});
  // The b collides with B.ana because case is ignored. The x only dismisses the message, so the
  // last ENTER is the empty answer that ends the rename.
  h.key(KeyName::Home).type("b").key(KeyName::Enter).type("x").key(KeyName::Enter);
  Snaps snaps(h, {1, 3, 4});
  browse(h, BrowseOrder::ByName, PromptMode::Save);
  EXPECT_EQ(snaps.trimmed(1, 20), "Inserisci un nuovo nome per il file A.ANA");
  EXPECT_EQ(snaps.trimmed(1, 21), " (<= 8 caratteri, senza spazi e SENZA estensione .ANA !)");
  EXPECT_EQ(snaps.trimmed(1, 22), "oppure premi solo [INVIO] per tornare al menu precedente");
  EXPECT_EQ(snaps.trimmed(1, 23), "?");
  EXPECT_EQ(snaps.trimmed(3, 1), "Questo file ESISTE GIA' !! Premi un tasto");
  EXPECT_EQ(snaps.trimmed(4, 23), "?");
  EXPECT_EQ(snaps.trimmed(4, 24), "");
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"B.ana", "a.ana", "dir.dir"}));
  EXPECT_EQ(h.session.folder.file_count, 2);
  EXPECT_EQ(h.trimmed(2), "A.ANA           B.ANA");  // listed again
}

TEST(FileBrowser, RenameChecksTheNameAndKeepsTheCaseTyped) {
  Harness h;
  make_files(h, {"Vecchio.ANA"});
  h.key(KeyName::Home).type("troppolungo").key(KeyName::Enter).type("a;b").key(KeyName::Enter).type("Nuovo").key(KeyName::Enter);
  // Home, 11 letters and ENTER make 13 keys; three characters and ENTER more make 17. Neither
  // message takes a key of its own, unlike the one for an existing file: otherwise the N would be
  // lost and the file named uovo.ana.
  Snaps snaps(h, {13, 17});
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(snaps.trimmed(13, 24), "    Il nome è troppo lungo (> 8) !!");
  EXPECT_EQ(snaps.trimmed(17, 24), "     Il nome contiene caratteri non consentiti !");
  // The extension is written anew in small letters, even though the old name had it in capitals.
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"Nuovo.ana", "dir.dir"}));
  EXPECT_EQ(h.trimmed(2), "NUOVO.ANA");
}

// A rename to "~tmp-a" would hand the file to the next clean-up: refused as the prompt refuses it.
TEST(FileBrowser, RenameRefusesANameOfTheTemporaryFiles) {
  Harness h;
  make_files(h, {"prova.ana"});
  h.key(KeyName::Home).type("~tmp-a").key(KeyName::Enter).key(KeyName::Enter);
  // Home, the six characters and ENTER are 8 keys. The name is within the length limit, so length
  // is not what refuses it. The second ENTER is the empty answer that ends the rename.
  Snaps snaps(h, {8});
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(snaps.trimmed(8, 24), "  Il nome è riservato ai file temporanei del programma !");
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"dir.dir", "prova.ana"}));
  EXPECT_EQ(h.dir.read("prova.ana"), "\"AB\"\r\n");
}

TEST(FileBrowser, F1ShowsTheCallersHelpPageAndBrowsesAgain) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> run;
    const char* page;
  } cases[] = {{"load", [](Harness& h) { h.run(session::step::LoadFile{}); }, "10 "},
               {"save", save_phrase, "11 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    make_files(h, {"a.ana", "b.ana"});
    files_support::set_mtime(h.dir, "b.ana", 1200000000);
    files_support::set_mtime(h.dir, "a.ana", 1100000000);
    // Two dollar signs ask for the newest first, and F1 is the fifth key. The x closes the help
    // page.
    h.type("$$").key(KeyName::Enter).key(KeyName::Right).key(KeyName::F1).type("x");
    Snaps snaps(h, {5});
    c.run(h);
    EXPECT_EQ(snaps.trimmed(5, 1).substr(0, 3), c.page);
    // The browser starts over on the first cell but keeps the order: B.ANA is the newer file, and
    // by name A.ANA would lead.
    EXPECT_EQ(selection(h), std::make_pair(1, 1));
    EXPECT_EQ(h.trimmed(2).substr(0, 5), "B.ANA");
  }
}

TEST(FileBrowser, NamesItCannotHandAreLeftOut) {
  Harness h;
  make_files(h, {"ok.ana", "two words.ana", "a,b.ana", "muchtoolongname.ana", "x.txt"});
  // Only ok.ana is listed: the others have a space, a comma, more than 8 letters or another
  // extension. With one name, right wraps onto itself.
  h.key(KeyName::Right);
  browse(h, BrowseOrder::ByName, PromptMode::Load);
  EXPECT_EQ(h.trimmed(2), "OK.ANA");
  EXPECT_EQ(selection(h), std::make_pair(1, 1));
}

TEST(FileBrowser, AFolderWhoseFilesWentAwayIsTreatedAsEmpty) {
  Harness h;
  make_files(h, {"uno.ana"});
  h.type("$").key(KeyName::Enter);
  // Taken away by another program while the prompt waits for ENTER.
  h.con.on_wait = [&h] {
    // One key read means the dollar sign is in and ENTER is not, so the file goes after the count
    // was taken and before the browser lists. Should the hook run again at this count, removing a
    // missing file just returns false.
    if (h.con.keys_read() == 1) std::filesystem::remove(h.dir.path() + "/uno.ana");
  };
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.session.folder.file_count, 0);
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h.trimmed(17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

// Names the browser never lists are not counted either: the prompt says what can be browsed.
TEST(FileBrowser, OnlyNamesItCanListAreCounted) {
  Harness h;
  make_files(h, {"two words.ana", "ok.ana"});
  if (!testing_support::kWindows) {  // names Windows cannot hold: a control character, bytes not UTF-8
    // The dot ends each hex escape, so the names hold the single bytes 01 and FF. The folder is
    // prepared again below because these files came after the first count.
    h.dir.write("bad\x01.ana", "\"AB\"\r\n");
    h.dir.write("bad\xff.ana", "\"AB\"\r\n");
    files_support::prepare(h);
  }
  EXPECT_EQ(h.session.folder.file_count, 1);
  h.key(KeyName::Enter);
  files::ask_file_name(h.p, PromptMode::Load);
  EXPECT_EQ(h.trimmed(7), "(attualmente sono 1 ) inserisci :");
}

// A file made by another program while this one runs is counted and loaded.
TEST(FileBrowser, AFileMadeFromOutsideWhileTheProgramRunsCanBeLoaded) {
  Harness h;
  files_support::prepare(h);
  ASSERT_TRUE(h.session.folder.empty());
  h.dir.write("x.ana", "\"AB\"\r\n\"BA\"\r\n");
  h.type("x").key(KeyName::Enter);
  EXPECT_EQ(h.run(session::step::LoadFile{}).last_step, session::step::LoadedFileScreen{});
  EXPECT_EQ(h.session.list.entries, std::vector<std::string>{"BA"});
}

// The listing the browser writes is the user's: its bytes are kept exactly, whichever order the
// browser shows. The expected bytes are those the program wrote before the grid was drawn from
// the browser's own entries.
TEST(FileBrowser, TheListingFileKeepsItsBytes) {
  // Nine of the eleven files are listed and their sizes add up to 230. The name with a space and
  // x.txt would make it 237, and with the two latest times they would lead the second listing if
  // they were not left out.
  struct File {
    const char* name;
    std::size_t size;
    long mtime;
  } files[] = {
      {"Zeta.ANA", 10, 1700000300}, {"alfa.ana", 7, 1700000100}, {"MiXo.aNa", 123, 1700000500},
      {"b.ana", 1, 1700000200},     {"c1.ana", 40, 1700000400},  {"d_2.ana", 9, 1700000050},
      {"e-3.ana", 2, 1700000600},   {"f$.ana", 33, 1700000700},  {"otto8888.ana", 5, 1700000010},
      {"two words.ana", 4, 1700000900}, {"x.txt", 3, 1700000800},
  };
  struct Case {
    BrowseOrder order;
    const char* listing;
  } cases[] = {
      {BrowseOrder::ByName, "\r\n Elenco dei files di anagrammi\r\n\r\n"
       "ALFA.ANA       B.ANA          C1.ANA         D_2.ANA        E-3.ANA\r\n"
       "F$.ANA         MIXO.ANA       OTTO8888.ANA   ZETA.ANA\r\n"
       "            9 file        230 bytes\r\n"},
      {BrowseOrder::NewestFirst, "\r\n Elenco dei files di anagrammi\r\n\r\n"
       "F$.ANA         E-3.ANA        MIXO.ANA       C1.ANA         ZETA.ANA\r\n"
       "B.ANA          ALFA.ANA       D_2.ANA        OTTO8888.ANA\r\n"
       "            9 file        230 bytes\r\n"},
  };
  for (const Case& c : cases) {
    Harness h;
    for (const File& f : files) {
      h.dir.write(f.name, std::string(f.size, 'x'));
      // The time is set after the write, which would otherwise replace it with the current one.
      files_support::set_mtime(h.dir, f.name, f.mtime);
    }
    files_support::prepare(h);
    h.key(KeyName::Escape);
    browse(h, c.order, PromptMode::Load);
    EXPECT_EQ(h.dir.read("dir.dir"), c.listing) << static_cast<int>(c.order);
  }
}
