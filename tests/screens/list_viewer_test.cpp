// The list viewer: pages of eight, the highlight, delete, resume of a partial entry, help.
#include <optional>
#include <string>
#include <vector>

#include "list/list_screens.h"
#include "support/harness.h"
#include "support/list_support.h"

using testing_support::Harness;
using testing_support::ScreenLog;
using namespace console;

namespace {

using Rows = std::vector<int>;

void prepare(Harness& h, const std::string& phrase, const std::vector<std::string>& entries) {
  testing_support::set_list(h.session, phrase, entries);
  h.session.list_file = session::ListFile::WithCurrent;
}

// A run of the viewer: whether it closed by itself before the scripted keys ran out, and the
// partial entry it handed back to be taken up.
struct Viewed {
  bool closed = false;
  std::optional<anagram_list::PartialHalves> resume;
};

Viewed view(Harness& h) {
  Viewed v;
  v.closed = testing_support::returns([&] { v.resume = list::view_list(h.p); });
  return v;
}

std::string header(int count, int first, int shown) {
  return "Anagrammi trovati (completi o parziali): " + std::to_string(count) + " . Lista dal n. " +
         std::to_string(first) + "  al n. " + std::to_string(shown);
}

const std::vector<std::string> kFive = {"UNO", "DUE", "TRE", "QUATTRO", "CINQUE"};

}  // namespace

TEST(ListViewer, ElevenEntriesInTwoPages) {
  Harness h;
  prepare(h, "CIAO MONDO", testing_support::numbered_entries(11));
  ScreenLog log(h);
  h.key(KeyName::PageDown, 2).key(KeyName::PageUp, 2).key(KeyName::Escape);
  const Viewed v = view(h);
  EXPECT_TRUE(v.closed);
  ASSERT_EQ(log.waits(), 5u);

  // The frame and the first page.
  EXPECT_EQ(log.row(0, 1), "Frase iniziale:");
  EXPECT_EQ(log.row(0, 2), "");
  EXPECT_EQ(log.row(0, 3), "CIAO MONDO");
  EXPECT_EQ(log.row(0, 5), header(11, 1, 8));
  EXPECT_EQ(log.row(0, 6), "");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(log.row(0, 7 + 2 * i), "ANAGRAMMA " + std::to_string(i + 1));
    EXPECT_EQ(log.row(0, 8 + 2 * i), "");
  }
  EXPECT_EQ(log.row(0, 23), "[PAGE ↑/↓] Scorri la lista -  [CURSOR ↑/↓] Seleziona la frase");
  EXPECT_EQ(log.row(0, 24), "[CANC] Elimina la frase-  [INVIO] Carica anagramma parziale-  [ESC] Interrompi");
  EXPECT_EQ(log.lit(0), Rows{7});

  // The second page holds three entries; PAGE DOWN there and PAGE UP on the first page beep.
  EXPECT_EQ(log.row(1, 5), header(11, 9, 11));
  EXPECT_EQ(log.row(1, 7), "ANAGRAMMA 9");
  EXPECT_EQ(log.row(1, 9), "ANAGRAMMA 10");
  EXPECT_EQ(log.row(1, 11), "ANAGRAMMA 11");
  EXPECT_EQ(log.row(1, 13), "");
  EXPECT_EQ(log.row(1, 21), "");
  EXPECT_EQ(log.row(2, 5), header(11, 9, 11));
  EXPECT_EQ(log.row(3, 5), header(11, 1, 8));
  EXPECT_EQ(log.row(3, 21), "ANAGRAMMA 8");
  EXPECT_EQ(log.row(4, 5), header(11, 1, 8));
  EXPECT_EQ((std::vector<int>{log.beeps(0), log.beeps(1), log.beeps(2), log.beeps(3), log.beeps(4)}),
            (std::vector<int>{0, 0, 1, 1, 2}));

  // Colours: labels yellow, values bright white, the highlight blue on white.
  EXPECT_EQ(h.fg(1, 1), 14);
  EXPECT_EQ(h.fg(3, 1), 15);
  EXPECT_EQ(h.fg(5, 1), 14);
  EXPECT_EQ(h.fg(5, 42), 15);  // " 11 "
  EXPECT_EQ(h.fg(5, 45), 14);  // ". Lista dal n."
  EXPECT_EQ(h.fg(7, 1), 1);
  EXPECT_EQ(h.bg(7, 11), 15);
  EXPECT_EQ(h.bg(7, 12), 0);
  EXPECT_EQ(h.fg(9, 1), 15);
  EXPECT_EQ(h.bg(9, 1), 0);
  EXPECT_EQ(h.fg(23, 1), 14);
  EXPECT_EQ(h.fg(24, 1), 14);
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_EQ(v.resume, std::nullopt);  // ESC hands back nothing to take up
}

TEST(ListViewer, HighlightWrapsOnFullAndShortPages) {
  Harness h;
  prepare(h, "CIAO MONDO", testing_support::numbered_entries(11));
  ScreenLog log(h);
  h.key(KeyName::Down, 8).key(KeyName::Up).key(KeyName::PageDown).key(KeyName::Up).key(KeyName::Down, 4);
  EXPECT_FALSE(view(h).closed);
  ASSERT_EQ(log.waits(), 16u);
  EXPECT_EQ(log.lit(7), Rows{21});   // row 8 of a full page
  EXPECT_EQ(log.lit(8), Rows{7});    // DOWN from 8 to 1
  EXPECT_EQ(log.lit(9), Rows{21});   // UP from 1 to 8
  EXPECT_EQ(log.lit(10), Rows{7});   // the new page starts on its first row
  EXPECT_EQ(log.lit(11), Rows{11});  // UP from 1 to the last of three
  EXPECT_EQ(log.lit(12), Rows{7});   // DOWN from 3 to 1
  EXPECT_EQ(log.lit(14), Rows{11});
  EXPECT_EQ(log.lit(15), Rows{7});
  EXPECT_EQ(h.con.beeps(), 0);
}

TEST(ListViewer, FiveEntriesOnOnePageAndUnknownKeysBeep) {
  Harness h;
  prepare(h, "CIAO MONDO", kFive);
  ScreenLog log(h);
  h.key(KeyName::PageDown).key(KeyName::PageUp).type("x").key(KeyName::Left).key(KeyName::Home).key(KeyName::Up);
  EXPECT_FALSE(view(h).closed);
  EXPECT_EQ(log.row(0, 5), header(5, 1, 5));
  EXPECT_EQ(log.row(0, 15), "CINQUE");
  EXPECT_EQ(log.row(0, 17), "");
  EXPECT_EQ(log.row(5, 5), header(5, 1, 5));
  EXPECT_EQ(log.lit(5), Rows{7});
  EXPECT_EQ(log.lit(6), Rows{15});  // UP from the first row to the fifth
  EXPECT_EQ(h.con.beeps(), 5);
}

TEST(ListViewer, DeleteTheThirdOfFive) {
  Harness h;
  prepare(h, "CIAO MONDO", kFive);
  h.session.list_file = session::ListFile::WithCurrentInFile;
  h.session.file = {"prova.ana"};
  h.dir.write("prova.ana", "\"CIAO MONDO\"\r\n\"UNO\"\r\n\"DUE\"\r\n\"TRE\"\r\n\"QUATTRO\"\r\n\"CINQUE\"\r\n");
  ScreenLog log(h);
  h.key(KeyName::Down, 2).key(KeyName::Delete);
  EXPECT_FALSE(view(h).closed);
  EXPECT_EQ(h.session.list.entries, (std::vector<std::string>{"UNO", "DUE", "QUATTRO", "CINQUE"}));
  EXPECT_EQ(h.session.list.phrase, "CIAO MONDO");
  EXPECT_EQ(h.session.list_file, session::ListFile::WithCurrentInFile);
  // At once, without a question; the highlight stays on the third row.
  ASSERT_EQ(log.waits(), 4u);
  EXPECT_EQ(log.row(3, 5), header(4, 1, 4));
  EXPECT_EQ(log.row(3, 11), "QUATTRO");
  EXPECT_EQ(log.row(3, 13), "CINQUE");
  EXPECT_EQ(log.row(3, 15), "");
  EXPECT_EQ(log.lit(3), Rows{11});
  EXPECT_EQ(h.con.beeps(), 0);
  // The tied file follows at once: the phrase and the four entries left.
  EXPECT_EQ(h.dir.read("prova.ana"),
            "\"CIAO MONDO\"\r\n\"UNO\"\r\n\"DUE\"\r\n\"QUATTRO\"\r\n\"CINQUE\"\r\n");
}

TEST(ListViewer, DeleteTheLastEntryLeavesTheHighlightOnAnEmptyRow) {
  Harness h;
  prepare(h, "CIAO MONDO", kFive);
  ScreenLog log(h);
  h.key(KeyName::Down, 4).key(KeyName::Delete).key(KeyName::Enter).key(KeyName::Delete).key(KeyName::Down);
  EXPECT_FALSE(view(h).closed);
  EXPECT_EQ(h.session.list.entries, (std::vector<std::string>{"UNO", "DUE", "TRE", "QUATTRO"}));
  EXPECT_EQ(log.row(5, 15), "");
  EXPECT_EQ(log.lit(5), Rows{});  // nothing highlighted: ENTER and DELETE do nothing
  EXPECT_EQ(log.lit(7), Rows{});
  EXPECT_EQ(log.row(7, 5), header(4, 1, 4));
  EXPECT_EQ(log.lit(8), Rows{7});  // DOWN brings the highlight back onto the first entry
  EXPECT_EQ(h.con.beeps(), 0);
}

TEST(ListViewer, DeleteEveryEntry) {
  Harness h;
  prepare(h, "CIAO MONDO", {"UNO", "DUE + TRE", "QUATTRO"});
  ScreenLog log(h);
  h.key(KeyName::Delete, 3).key(KeyName::Enter).key(KeyName::Delete).key(KeyName::Escape);
  const Viewed v = view(h);
  EXPECT_TRUE(v.closed);
  ASSERT_EQ(log.waits(), 6u);
  EXPECT_EQ(log.row(1, 5), header(2, 1, 2));
  EXPECT_EQ(log.row(1, 7), "DUE + TRE");
  for (std::size_t w : {3u, 4u, 5u}) {
    EXPECT_EQ(log.row(w, 5), header(0, 1, 0));
    EXPECT_EQ(log.row(w, 7), "");
  }
  EXPECT_EQ(h.session.list.count(), 0);
  EXPECT_EQ(h.session.list_file, session::ListFile::WithCurrent);  // kept until the workbench starts again
  EXPECT_EQ(v.resume, std::nullopt);
  EXPECT_EQ(h.con.beeps(), 0);
}

TEST(ListViewer, DeleteThatEmptiesTheLastPage) {
  Harness h;
  prepare(h, "CIAO MONDO", testing_support::numbered_entries(9));
  ScreenLog log(h);
  h.key(KeyName::PageDown).key(KeyName::Delete).key(KeyName::PageUp).key(KeyName::PageDown);
  EXPECT_FALSE(view(h).closed);
  EXPECT_EQ(log.row(2, 5), header(8, 9, 8));
  EXPECT_EQ(log.row(2, 7), "");
  EXPECT_EQ(log.row(3, 5), header(8, 1, 8));
  EXPECT_EQ(log.row(3, 21), "ANAGRAMMA 8");
  EXPECT_EQ(log.beeps(3), 0);
  EXPECT_EQ(log.beeps(4), 1);  // no page after the eighth entry any more
}

TEST(ListViewer, EnterResumesOnlyAPartialEntry) {
  // Where the list stands is left to the workbench that takes the entry up.
  using session::ListFile;
  for (ListFile list_file : {ListFile::WithCurrent, ListFile::EarlierInFile, ListFile::WithCurrentInFile}) {
    SCOPED_TRACE(static_cast<int>(list_file));
    Harness h;
    prepare(h, "CIAO MONDO", {"MONDO CIAO", "CIAO M + ONDO"});
    h.session.list_file = list_file;
    h.session.file = {"prova.ana"};
    ScreenLog log(h);
    h.key(KeyName::Enter).key(KeyName::Down).key(KeyName::Enter);
    const Viewed v = view(h);
    EXPECT_TRUE(v.closed);
    ASSERT_EQ(log.waits(), 3u);  // ENTER on the complete entry only redrew the page
    EXPECT_EQ(log.lit(1), Rows{7});
    EXPECT_EQ(v.resume, (anagram_list::PartialHalves{"CIAO M", "ONDO"}));
    EXPECT_EQ(h.session.list_file, list_file);
    EXPECT_EQ(h.session.list.count(), 2);  // the entry stays in the list while it is resumed
    EXPECT_EQ(h.con.beeps(), 0);
  }
}

TEST(ListViewer, PartialEntryShowsItsResidueInRed) {
  for (bool lit : {false, true}) {
    SCOPED_TRACE(lit);
    Harness h;
    prepare(h, "CIAO MONDO", {"MONDO CIAO", "CIAO M + ONDO"});
    if (lit) h.key(KeyName::Down);
    EXPECT_FALSE(view(h).closed);
    EXPECT_EQ(h.trimmed(9), "CIAO M + ONDO");
    const int bg = lit ? 15 : 0;
    for (int col = 1; col <= 9; ++col) {
      EXPECT_EQ(h.fg(9, col), lit ? 1 : 15) << col;
      EXPECT_EQ(h.bg(9, col), bg) << col;
    }
    for (int col = 10; col <= 13; ++col) {
      EXPECT_EQ(h.fg(9, col), 4) << col;
      EXPECT_EQ(h.bg(9, col), bg) << col;
    }
  }
}

TEST(ListViewer, LeavingKeepsThePartialAnagramOfTheCompletionScreen) {
  // The completion screen is rebuilt from the two halves after the viewer: showing partial
  // entries must not replace them.
  Harness h;
  prepare(h, "CIAO MONDO", {"CIAO M + ONDO", "MON + DOCIAO"});
  const session::step::CompletionScreen done{{true, {"MONDO", "CIAO"}}};
  // "Visualizza la lista", the highlight down to the second entry, ESC.
  h.key(KeyName::Down).key(KeyName::Enter).key(KeyName::Down).key(KeyName::Escape);
  ScreenLog log(h);
  EXPECT_EQ(app::dispatch(h.p, done), done);
  ASSERT_EQ(log.waits(), 4u);
  EXPECT_EQ(log.row(3, 7), "CIAO M + ONDO");
  EXPECT_EQ(log.row(3, 9), "MON + DOCIAO");
  h.run(done);
  EXPECT_EQ(h.trimmed(6), "MONDO + CIAO");
  EXPECT_EQ(h.fg(6, 9), 4);  // the residue in red
}

TEST(ListViewer, PhraseOfEightyOrMoreDropsTheEmptyRows) {
  struct Case {
    std::size_t length;
    int phrase_rows;
    int step;
  };
  for (Case c : {Case{79, 1, 2}, Case{80, 1, 1}, Case{120, 2, 1}}) {
    SCOPED_TRACE(c.length);
    std::string phrase;
    while (phrase.size() < c.length) phrase += (phrase.size() % 10 == 4) ? ' ' : 'A';
    Harness h;
    prepare(h, phrase, {"UNO", "DUE", "TRE"});
    EXPECT_FALSE(view(h).closed);
    EXPECT_EQ(h.trimmed(3) + (c.phrase_rows == 2 ? h.trimmed(4) : ""), phrase);
    EXPECT_EQ(h.trimmed(5), header(3, 1, 3));
    EXPECT_EQ(h.trimmed(7), "UNO");
    EXPECT_EQ(h.trimmed(7 + c.step), "DUE");
    EXPECT_EQ(h.trimmed(7 + 2 * c.step), "TRE");
    for (int r = 8; r <= 12; ++r) {
      if (r == 7 + c.step || r == 7 + 2 * c.step) continue;
      EXPECT_EQ(h.trimmed(r), "") << r;
    }
  }
}

TEST(ListViewer, F1ShowsHelpPageSevenAndRedraws) {
  Harness h;
  prepare(h, "CIAO MONDO", testing_support::numbered_entries(11));
  ScreenLog log(h);
  h.key(KeyName::PageDown).key(KeyName::Down).key(KeyName::F1).key(KeyName::Down);
  EXPECT_FALSE(view(h).closed);
  ASSERT_EQ(log.waits(), 5u);
  EXPECT_EQ(log.lit(2), Rows{9});
  EXPECT_NE(log.row(3, 25).find("Premi un tasto per tornare al programma !"), std::string::npos);
  EXPECT_EQ(log.row(3, 23), "");
  // The key that closes the page does nothing more; the frame comes back on the same page with
  // the first row highlighted.
  EXPECT_EQ(log.row(4, 1), "Frase iniziale:");
  EXPECT_EQ(log.row(4, 3), "CIAO MONDO");
  EXPECT_EQ(log.row(4, 5), header(11, 9, 11));
  EXPECT_EQ(log.row(4, 23), "[PAGE ↑/↓] Scorri la lista -  [CURSOR ↑/↓] Seleziona la frase");
  EXPECT_EQ(log.lit(4), Rows{7});
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_EQ(h.con.beeps(), 0);
}

TEST(ListViewer, EntriesLongerThanTheRowKeepThePageAboveItsHints) {
  // A short phrase, but entries with more blanks than the phrase: each fills two rows by itself.
  const std::string phrase = "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLMN OPQRSTUVWX YZABCDEFGH IJKLMNOP";
  std::string spread;
  for (char c : phrase) {
    if (c != ' ') spread += std::string(1, c) + (spread.size() % 9 == 8 ? "   " : "");
  }
  ASSERT_LT(phrase.size(), 80u);
  ASSERT_GT(spread.size(), 80u);
  Harness h;
  prepare(h, phrase, std::vector<std::string>(8, spread));
  ScreenLog log(h);
  h.key(KeyName::Escape);
  EXPECT_TRUE(view(h).closed);
  ASSERT_EQ(log.waits(), 1u);
  EXPECT_EQ(log.row(0, 1), "Frase iniziale:");
  EXPECT_EQ(log.row(0, 5), header(8, 1, 8));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(log.row(0, 7 + 2 * i), spread.substr(0, 80)) << i;
    EXPECT_EQ(log.row(0, 8 + 2 * i), spread.substr(80)) << i;
  }
  EXPECT_EQ(log.row(0, 23), "[PAGE ↑/↓] Scorri la lista -  [CURSOR ↑/↓] Seleziona la frase");
}

// A delete the file could not follow: memory and file agree afterwards. A failed write undoes
// the delete and keeps the tie; a file changed by another program meanwhile undoes it too, cuts
// the tie and says what to do.
TEST(ListViewer, ADeleteTheFileCannotFollowIsUndone) {
  const std::string five = "\"CIAO MONDO\"\r\n\"UNO\"\r\n\"DUE\"\r\n\"TRE\"\r\n\"QUATTRO\"\r\n\"CINQUE\"\r\n";
  struct Case {
    const char* what;
    std::string on_disk;  // "/" for a folder of that name
    std::string row1;
    session::ListFile list_file;  // after the delete was undone
  } cases[] = {
      {"not writable", "/", "ERRORE n. 75  !! non è un file normale. Premi un tasto",
       session::ListFile::WithCurrentInFile},
      {"changed by another program", five + "\"MONDO CIAO\"\r\n",
       "ERRORE n. 75  !! il file è stato cambiato da un altro programma. Premi un tasto",
       session::ListFile::WithCurrent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    prepare(h, "CIAO MONDO", kFive);
    h.session.list_file = session::ListFile::WithCurrentInFile;
    h.session.file = {"prova.ana"};
    if (c.on_disk == "/") {
      h.dir.make_dir("prova.ana");
    } else {
      h.dir.write("prova.ana", c.on_disk);
    }
    ScreenLog log(h);
    h.key(KeyName::Delete).type("xx");
    view(h);
    EXPECT_EQ(log.row(1, 1), c.row1);
    if (!in_file(c.list_file)) {
      EXPECT_EQ(log.row(2, 1), "Salva la lista con un altro nome, o carica di nuovo il file. Premi un tasto");
    }
    EXPECT_EQ(h.session.list.entries, kFive);
    EXPECT_EQ(h.session.list_file, c.list_file);
    if (c.on_disk != "/") {
      EXPECT_EQ(h.dir.read("prova.ana"), c.on_disk);
    }
  }
}
