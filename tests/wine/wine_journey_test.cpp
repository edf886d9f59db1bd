// The Windows program (rotaletterino.exe, RL_WINDOWS_EXE) under wine in a tmux pane: each screen
// of a journey read back with its colours and compared cell by cell with the same program on the
// scripted console, a save checked byte for byte, the farewell; and CTRL+C. The zip handed out
// (RL_WINDOWS_ZIP) unpacked in an empty folder, its program started there and finding its words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/harness.h"
#include "tmux_pane.h"

using namespace console;
using testing_support::Harness;
using testing_support::Keys;
using testing_support::TempFolder;
using wine_e2e::TmuxPane;
using namespace std::chrono_literals;

namespace {

// The first screen of a wine that has to start its server and prefix comes late.
constexpr auto kFirstScreen = 90s;

const char* windows_program() {
  const char* exe = std::getenv("RL_WINDOWS_EXE");
  return exe != nullptr && *exe != '\0' ? exe : nullptr;
}

// Wine writes the console to the pane in the locale's character set: UTF-8, whatever the
// environment says.
std::string wine_command(const char* exe) { return std::string("env LC_ALL=C.UTF-8 wine '") + exe + "'"; }

// The screen the program shows after these keys, from the program itself on the scripted console;
// with a word list file, that list and the ranks beside it in place of the tests' own words.
Screen expected_after(const Keys& keys, const std::string& word_file = "") {
  Harness h;
  if (!word_file.empty()) {
    h.dictionary = words::Dictionary([word_file] {
      const std::vector<std::string> candidates = {word_file};
      words::Loaded loaded = words::load_first(candidates);
      const std::vector<std::string> ranks = words::rank_paths(loaded.path, "");
      words::load_scores(loaded, ranks);
      return loaded;
    });
  }
  h.keys(keys);
  h.run();
  return h.con.screen();
}

// What differs between the pane and the screen, or nothing: each cell's character and colours; a
// blinking cell may be caught hidden, and a blank shows no foreground.
std::string differences(const TmuxPane& pane, const Screen& want) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& w = want.at(r, c);
      const wine_e2e::PaneCell& g = pane.cell(r, c);
      const std::string text(cp437_utf8(w.ch));
      const bool text_ok = g.text == text || (w.blink && g.text == " ");
      const bool fg_ok = g.text == " " || g.fg == w.fg;
      if (text_ok && fg_ok && g.bg == w.bg) continue;
      out += "row " + std::to_string(r) + " col " + std::to_string(c) + ": shown '" + g.text + "' " +
             std::to_string(g.fg) + " on " + std::to_string(g.bg) + ", program '" + text + "' " +
             std::to_string(w.fg) + " on " + std::to_string(w.bg) + (w.blink ? " blinking" : "") + "\n";
      if (out.size() > 2000) return out;
    }
  }
  return out;
}

// Waits until the pane shows the program's screen after these keys.
::testing::AssertionResult shows(TmuxPane& pane, const Keys& keys, std::chrono::milliseconds timeout = 20s,
                                 const std::string& word_file = "") {
  const Screen want = expected_after(keys, word_file);
  if (pane.wait_until([&] { return differences(pane, want).empty(); }, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences(pane, want) << pane.dump();
}

// The row of the highlighted menu entry (red on white), or 0.
int highlighted(const Screen& s) {
  for (int r = 1; r <= kTextRows; ++r) {
    if (s.at(r, 4).fg == 4 && s.at(r, 4).bg == 15) return r;
  }
  return 0;
}

// The keys that move the menu after these keys to the entry on that row, and ENTER.
Keys choose(const Keys& before, std::string_view entry, const std::string& word_file = "") {
  const Screen s = expected_after(before, word_file);
  int target = 0;
  for (int r = 1; r <= kTextRows; ++r) {
    if (s.row_text(r).starts_with("   " + std::string(entry))) target = r;
  }
  Keys k;
  EXPECT_NE(target, 0) << entry;
  for (int r = highlighted(s); r != 0 && r < target; ++r) k.key(KeyName::Down);
  return k.key(KeyName::Enter);
}

// Sends keys to the pane as tmux names them, and adds them to the journey so far.
void press(TmuxPane& pane, Keys& journey, const Keys& keys) {
  for (const Key k : keys.list) {
    switch (k.name) {
      case KeyName::Enter: pane.send("Enter"); break;
      case KeyName::Down: pane.send("Down"); break;
      case KeyName::Up: pane.send("Up"); break;
      case KeyName::Escape: pane.send("Escape"); break;
      case KeyName::F2: pane.send("F2"); break;
      case KeyName::F3: pane.send("F3"); break;
      case KeyName::Character: pane.send(cp437_to_utf8(std::string(1, k.ch)), true); break;
      default: FAIL() << "no tmux name for " << static_cast<int>(k.name);
    }
    journey.key(k);
  }
}

}  // namespace

TEST(WineJourney, APhraseShownInItsColoursSavedAndTheFarewell) {
  const char* exe = windows_program();
  if (exe == nullptr) GTEST_SKIP() << "RL_WINDOWS_EXE names no Windows build (scripts/test.sh runs this in the Windows build's CTest)";
  TempFolder dir;
  TmuxPane pane(wine_command(exe), dir.path());
  Keys journey;
  // Keys typed before the first screen are lost: nothing is sent until it shows.
  ASSERT_TRUE(pane.wait_for_text(1, "R O T A L E T T E R I N O", kFirstScreen)) << pane.dump();
  ASSERT_TRUE(shows(pane, journey));
  // The console has no blink of its own: the program shows and hides "(F1=HELP)" while it waits.
  bool shown = false, hidden = false;
  EXPECT_TRUE(pane.wait_until([&] {
    (pane.row(25).find("(F1=HELP)") != std::string::npos ? shown : hidden) = true;
    return shown && hidden;
  }, 5s)) << "shown " << shown << ", hidden " << hidden;

  press(pane, journey, Keys().key(KeyName::Enter));
  ASSERT_TRUE(shows(pane, journey));
  press(pane, journey, Keys().text("ciao mondo"));
  ASSERT_TRUE(shows(pane, journey));
  press(pane, journey, Keys().key(KeyName::Enter));
  ASSERT_TRUE(shows(pane, journey));
  EXPECT_EQ(pane.row(12), "CIAO MONDO");
  EXPECT_EQ(pane.cell(17, 4).fg, 4) << "the chosen entry in red on white";
  EXPECT_EQ(pane.cell(17, 4).bg, 15);

  press(pane, journey, choose(journey, "Salva la frase in un file"));
  ASSERT_TRUE(shows(pane, journey));
  press(pane, journey, Keys().text("prova").key(KeyName::Enter));
  ASSERT_TRUE(shows(pane, journey));
  // Beside the file, only the Windows folder's lock file: no temporary file left.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"prova.ana", "~lock"}));
  EXPECT_EQ(dir.read("prova.ana"), "\"CIAO MONDO\"\r\n");

  press(pane, journey, Keys().text("x"));
  ASSERT_TRUE(shows(pane, journey));
  press(pane, journey, choose(journey, "Riparti dall'inizio"));
  ASSERT_TRUE(shows(pane, journey));
  press(pane, journey, choose(journey, "Fine programma !!"));
  ASSERT_TRUE(pane.wait_for_text(25, "Press any key to continue")) << pane.dump();
  pane.send("x", true);
  EXPECT_EQ(pane.wait_exit(), 0);
  // The console's own screen is back, without the program's.
  EXPECT_TRUE(pane.wait_until([&] { return pane.row(1).empty(); })) << pane.dump();
}

TEST(WineJourney, CtrlCEndsAtOnceWith130AndTheConsoleBack) {
  const char* exe = windows_program();
  if (exe == nullptr) GTEST_SKIP() << "RL_WINDOWS_EXE names no Windows build (scripts/test.sh runs this in the Windows build's CTest)";
  TempFolder dir;
  TmuxPane pane(wine_command(exe), dir.path());
  ASSERT_TRUE(pane.wait_for_text(1, "R O T A L E T T E R I N O", kFirstScreen)) << pane.dump();
  pane.send("Enter");
  ASSERT_TRUE(pane.wait_for_text(1, "NUOVA FRASE DA ANAGRAMMARE !")) << pane.dump();
  pane.send("C-c");
  EXPECT_EQ(pane.wait_exit(), 130);
  EXPECT_TRUE(pane.wait_until([&] { return pane.row(1).empty(); })) << pane.dump();
  EXPECT_TRUE(dir.names().empty());
}

TEST(WineZip, UnpackedInAnEmptyFolderItsProgramStartedThereShowsItsWordsOnF2AndF3) {
  const char* zip = std::getenv("RL_WINDOWS_ZIP");
  if (zip == nullptr || *zip == '\0') GTEST_SKIP() << "RL_WINDOWS_ZIP names no zip (the Windows build makes it with the vocabulary)";
  TempFolder dir;
  ASSERT_EQ(std::system(("unzip -q '" + std::string(zip) + "' -d '" + dir.path() + "'").c_str()), 0) << zip;
  // One folder, named for the version, holding what the program needs and what a user reads.
  const std::vector<std::string> top = dir.names();
  ASSERT_EQ(top.size(), 1U) << "the zip unpacks into one folder";
  EXPECT_TRUE(top[0].starts_with("rotaletterino-")) << top[0];
  const std::filesystem::path unpacked = std::filesystem::path(dir.path()) / top[0];
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(unpacked)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"GPL-2.txt", "GPL-3.txt", "LEGGIMI.txt", "LICENSE.txt", "rotaletterino.exe",
                                             "vocabolario.attinenze", "vocabolario.licenze.txt", "vocabolario.rank",
                                             "vocabolario.txt"}));
  const std::string words_file = (unpacked / "vocabolario.txt").string();

  // Started in its own folder, as a double click starts it: its words are the vocabulary beside
  // it, the pane showing what the program shows with that vocabulary and its ranks.
  TmuxPane pane(wine_command((unpacked / "rotaletterino.exe").string().c_str()), unpacked);
  Keys journey;
  ASSERT_TRUE(pane.wait_for_text(1, "R O T A L E T T E R I N O", kFirstScreen)) << pane.dump();
  press(pane, journey, Keys().key(KeyName::Enter).text("roma").key(KeyName::Enter));
  ASSERT_TRUE(shows(pane, journey, 20s, words_file));
  press(pane, journey, choose(journey, "Anagramma la frase", words_file));
  ASSERT_TRUE(shows(pane, journey, 20s, words_file));
  press(pane, journey, Keys().key(KeyName::F2));
  ASSERT_TRUE(shows(pane, journey, 60s, words_file));
  const Screen hints = expected_after(journey, words_file);
  const Screen without_words = expected_after(journey, (std::filesystem::path(dir.path()) / "no-such-list.txt").string());
  EXPECT_NE(hints.row_text(6), without_words.row_text(6)) << "F2 must show words that a missing list does not";
  press(pane, journey, Keys().key(KeyName::Escape).key(KeyName::F3));
  ASSERT_TRUE(shows(pane, journey, 60s, words_file));
  // ROMA's whole anagrams in the program's vocabulary: AMOR is one, best first or not.
  bool amor = false;
  for (int r = 6; r <= 20; ++r) amor = amor || pane.row(r) == "AMOR";
  EXPECT_TRUE(amor) << pane.dump();
}
