// Loading an anagram file, the loaded-file screen, and files the program did not write.
#include "files/files.h"
#include "support/files_support.h"

using files_support::kThreeLines;
using files_support::Snaps;
using testing_support::Harness;
using namespace console;

namespace {

// The loaded-file menu's entries from row 12 down, with their three leading blanks.
std::vector<std::string> menu_rows(const Harness& h) {
  // Stops at the first blank row, so an entry drawn after a gap would go unseen and the comparison
  // with the expected rows would fail on length. Row 24 is the last one looked at.
  std::vector<std::string> out;
  for (int r = 12; r <= 24 && !h.trimmed(r).empty(); ++r) out.push_back(h.trimmed(r));
  return out;
}

// The order matters: an entry's index here is the number of Down presses that reaches it from the
// top of the menu, which is what downs counts in MenuChoicesLeadOn.
const std::vector<std::string> kFiveEntries = {
    "   Anagramma la frase", "   Riparti dall'inizio", "   Modifica la frase iniziale", "   Visualizza la lista",
    "   Esporta la lista in un file di testo"};

}  // namespace

// Three spellings of one name meet here: Prova.ana on disk, prova.ana in the session, built from
// the typed answer, and PROVA.ANA on the screen. The session name therefore need not match the
// disk byte for byte.
TEST(LoadFile, ATypedNameFindsTheFileInAnyCaseAndShowsIt) {
  Harness h;
  h.dir.write("Prova.ana", kThreeLines);
  files_support::prepare(h);
  h.type("prova").key(KeyName::Enter);
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.trimmed(1), "E' stato caricato il file PROVA.ANA");
  EXPECT_EQ(h.fg(1, 1), 14);
  // Column 27 is the first letter of the name, since "E' stato caricato il file " fills 26
  // columns. On row 8 the count stands at column 19 in the same way, after 18 columns of text.
  EXPECT_EQ(h.fg(1, 27), 15);
  EXPECT_EQ(h.trimmed(3), "La frase da anagrammare ( 9 lettere) è:");
  EXPECT_EQ(h.trimmed(5), "CIAO MONDO");
  EXPECT_EQ(h.trimmed(8), " Il file contiene 2 anagrammi");
  EXPECT_EQ(h.fg(8, 19), 15);
  EXPECT_EQ(menu_rows(h), kFiveEntries);
  EXPECT_EQ(h.session.list.count(), 2);
  EXPECT_EQ(h.session.list_file, session::ListFile::EarlierInFile);
  EXPECT_EQ(h.session.file.name, "prova.ana");
  EXPECT_EQ(h.session.phrase(), "CIAO MONDO");
  EXPECT_EQ(h.session.list.entry(2), "MODA + CINOO");
  // Loading only reads: the file keeps its bytes and its own case.
  EXPECT_EQ(h.dir.read("Prova.ana"), kThreeLines);
}

TEST(LoadFile, APhraseOnlyFileOffersThreeEntries) {
  Harness h;
  h.dir.write("solo.ana", "\"CIAO\"\r\n");
  files_support::prepare(h);
  h.type("solo").key(KeyName::Enter).key(KeyName::F1);
  // Snap 5 is the screen once five keys are read, the four letters and Enter. It catches the menu
  // before F1 covers it with the help page, which is what h.trimmed sees after the run.
  Snaps snaps(h, {5});
  h.run(session::step::LoadFile{});
  EXPECT_EQ(snaps.trimmed(5, 8), "Non è stato registrato alcun anagramma !");
  EXPECT_EQ(snaps.trimmed(5, 14), "   Modifica la frase iniziale");
  EXPECT_EQ(snaps.trimmed(5, 15), "");  // three entries: no viewer, no export
  EXPECT_EQ(h.session.list_file, session::ListFile::EmptyInFile);
  EXPECT_EQ(h.trimmed(1).substr(0, 2), "4 ");  // help page 4 for a file without anagrams
}

TEST(LoadedFileScreen, MenuChoicesLeadOn) {
  using testing_support::Keys;
  // One row per path out of the menu. The viewer has two: Escape comes back to this screen, while
  // Down and Enter pick the second entry, "MODA + CINOO", whose halves travel inside the Workbench
  // step.
  struct Case {
    const char* what;
    int downs;
    Keys then;            // the keys of the dialog the choice opens
    const char* opened;   // its row 1, or nothing when the choice opens none
    session::Step next;   // with the partial entry it takes up, if any
  } cases[] = {
      {"anagram", 0, Keys(), nullptr, session::step::Workbench{}},
      {"restart", 1, Keys(), nullptr, session::step::RestartFromStart{}},
      {"edit, cancelled", 2, Keys().key(KeyName::Escape), "      MODIFICA LA FRASE !",
       session::step::PhraseScreen{}},
      {"view, closed", 3, Keys().key(KeyName::Escape), "Frase iniziale:", session::step::LoadedFileScreen{}},
      {"view, partial entry taken up", 3, Keys().key(KeyName::Down).key(KeyName::Enter), "Frase iniziale:",
       session::step::Workbench{session::step::WorkbenchOrigin::Menu,
                                anagram_list::PartialHalves{"MODA", "CINOO"}}},
      {"export", 4, Keys().text("x"), "ESPORTA LA LISTA COME FILE DI TESTO!",
       session::step::LoadedFileScreen{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    files_support::prepare(h);
    // The session is set up by hand as a load would leave it, so the screen can be called directly
    // without going through the name prompt.
    files_support::three_line_list(h.session);
    h.session.list_file = session::ListFile::EarlierInFile;
    h.session.file = {"prova.ana"};
    h.key(KeyName::Down, c.downs).key(KeyName::Enter).keys(c.then);
    // The Downs and the Enter are read first, so with downs = 3 keys 0 to 3 belong to the menu and
    // key 4 is the first the dialog reads.
    const auto first_dialog_key = static_cast<std::size_t>(c.downs) + 1;
    Snaps snaps(h, {first_dialog_key});
    EXPECT_EQ(app::loaded_file_screen(h.p), c.next);
    // No key may be left over: a dialog that closed too early would leave some unread.
    EXPECT_EQ(h.con.keys_left(), 0u);
    // A choice that opens no dialog returns before waiting for another key, so no snap exists at
    // that index.
    EXPECT_EQ(snaps.has(first_dialog_key), c.opened != nullptr);
    if (c.opened) {
      EXPECT_EQ(snaps.trimmed(first_dialog_key, 1), c.opened);
    }
  }
}

TEST(LoadFile, AMissingNameShowsTheMessageAndAsksAgain) {
  Harness h;
  // Some other anagram file must be there: with none in the folder the load goes back to the start
  // without asking for a name.
  h.dir.write("altro.ana", kThreeLines);
  files_support::prepare(h);
  // A marker for the phrase held before the load; finding it afterwards shows that the failed load
  // replaced nothing.
  h.session.list.phrase = "OLD";
  h.type("prova").key(KeyName::Enter).type("x");
  // Five letters and Enter make six keys, so snap 6 shows the message and snap 7 the prompt, after
  // "x" has dismissed it.
  Snaps snaps(h, {6, 7});
  h.run(session::step::LoadFile{});
  EXPECT_EQ(snaps.trimmed(6, 1), "File non trovato !! Premi un tasto");
  EXPECT_EQ(snaps.trimmed(7, 1), "    CARICA LA FRASE O LA LISTA DA UN FILE");
  EXPECT_EQ(snaps.trimmed(7, 12), "?");
  EXPECT_EQ(h.session.list.phrase, "OLD");
}

TEST(LoadFile, NoFilesGoesStraightBackToTheStart) {
  Harness h;
  files_support::prepare(h);
  // No key is scripted, because the name prompt is not reached.
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
  EXPECT_EQ(h.trimmed(17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

TEST(LoadFile, AnEmptyAnswerRestartsFromTheStart) {
  Harness h;
  // The file is needed for the prompt to appear; without it the start screen would come up anyway
  // and the empty answer would go untested.
  h.dir.write("a.ana", kThreeLines);
  files_support::prepare(h);
  h.key(KeyName::Enter);
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.trimmed(1), "        R O T A L E T T E R I N O  V 1.4");
}

TEST(LoadFile, FilesFromElsewhereGiveAMessageAndTheListStays) {
  std::string many = "\"AB\"\r\n";
  // The phrase and 101 entries make 102 lines, one entry over the limit. AHundredEntriesLoad holds
  // the other side, 100 entries.
  for (int i = 0; i < 101; ++i) many += "\"BA\"\r\n";
  struct Case {
    const char* what;
    // A std::string, so that a case can hold NUL bytes. That case passes its length, 14, because a
    // plain literal would be cut at the first NUL, after 9 bytes.
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "Il file è vuoto !! Premi un tasto"},
      {"lower-case phrase", "\"ciao mondo\"\r\n",
       "La prima riga del file non è una frase valida !! Premi un tasto"},
      {"more than 101 lines", many, "Il file contiene più di 100 anagrammi !! Premi un tasto"},
      {"comma in an entry", "\"CIAO\"\r\nOC,IA\r\n",
       "Il file contiene anagrammi non validi !! Premi un tasto"},
      {"a megabyte line", "\"" + std::string(1 << 20, 'A') + "\"\r\n",
       "Il file è troppo grande per essere un file di anagrammi !! Premi un tasto"},
      {"NUL bytes", std::string("\"CIAO\"\r\n\"\0\0\"\r\n", 14),
       "Il file contiene anagrammi non validi !! Premi un tasto"},
      {"bytes outside text", "\"CIAO\"\r\n\"\x01\x02\xfe\"\r\n",
       "Il file contiene anagrammi non validi !! Premi un tasto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.dir.write("bad.ana", c.bytes);
    files_support::prepare(h);
    h.session.list.phrase = "OLD";
    h.type("bad").key(KeyName::Enter).type("x");
    Snaps snaps(h, {4, 5});
    h.run(session::step::LoadFile{});
    EXPECT_EQ(snaps.trimmed(4, 1), c.message);
    EXPECT_EQ(snaps.trimmed(5, 1), "    CARICA LA FRASE O LA LISTA DA UN FILE");
    EXPECT_EQ(h.session.list.phrase, "OLD");
    // Refusal is all or nothing: even where good lines come before the bad one, no entry reaches
    // the list.
    EXPECT_EQ(h.session.list.count(), 0);
    EXPECT_FALSE(h.session.tied());
    EXPECT_EQ(h.dir.read("bad.ana"), c.bytes);
  }
}

// Accepted shapes: lines ended by CR alone, lines without quotes ended by LF alone, and a blank
// line at the end, which does not count as an entry.
TEST(LoadFile, SoundFilesInOtherShapesLoad) {
  for (const char* bytes : {"\"CIAO\"\r\"OCIA\"\r", "CIAO\nOCIA\n", "\"CIAO\"\r\n\"OCIA\"\r\n\r\n"}) {
    SCOPED_TRACE(bytes);
    Harness h;
    h.dir.write("x.ana", bytes);
    files_support::prepare(h);
    h.type("x").key(KeyName::Enter);
    h.run(session::step::LoadFile{});
    EXPECT_EQ(h.session.list.count(), 1);
    EXPECT_EQ(h.session.list.entry(1), "OCIA");
    // The file is not rewritten in the program's own format on loading.
    EXPECT_EQ(h.dir.read("x.ana"), bytes);
  }
}

TEST(LoadFile, AHundredEntriesLoad) {
  Harness h;
  std::string file = "\"AB\"\r\n";
  for (int i = 0; i < 100; ++i) file += "\"BA\"\r\n";
  h.dir.write("full.ana", file);
  files_support::prepare(h);
  h.type("full").key(KeyName::Enter);
  h.run(session::step::LoadFile{});
  EXPECT_EQ(h.session.list.count(), 100);
  EXPECT_EQ(menu_rows(h), kFiveEntries);
  EXPECT_EQ(h.trimmed(8), " Il file contiene 100 anagrammi");
}

TEST(LoadFile, AnUnreadableNameShowsTheErrorAndAsksAgain) {
  Harness h;
  // A folder with the right extension: the name is found, but it is no regular file, so the answer
  // is an error with its cause and not "File non trovato". The name has 8 letters, the most the
  // prompt takes, so Enter is the ninth key and snap 9 the error.
  h.dir.make_dir("cartella.ana");
  h.dir.write("a.ana", kThreeLines);
  files_support::prepare(h);
  h.session.list.phrase = "OLD";
  h.type("cartella").key(KeyName::Enter).type("x");
  Snaps snaps(h, {9, 10});
  h.run(session::step::LoadFile{});
  EXPECT_EQ(snaps.trimmed(9, 1), "ERRORE n. 75  !! non è un file normale. Premi un tasto");
  EXPECT_EQ(snaps.trimmed(10, 1), "    CARICA LA FRASE O LA LISTA DA UN FILE");
  EXPECT_EQ(h.session.list.phrase, "OLD");
}
