// Every key a screen's table answers is named where the user reads about that screen: its F1
// page, its part of the manual page, and its row of the README's key table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "files/browser.h"
#include "help/help.h"
#include "list/list_viewer.h"
#include "session/menu.h"
#include "workbench/anagram_page.h"
#include "workbench/word_hints.h"
#include "workbench/workbench.h"

namespace {

using console::Key;
using console::KeyName;
using session::KeyMatch;

enum class Doc { Help, Man, Readme };

// A key's spellings in each document; the help pages are in Italian, the README names keys as the
// manual does.
std::vector<std::string> spellings(const KeyMatch& k, Doc doc) {
  const bool help = doc == Doc::Help;
  const bool man = doc == Doc::Man || doc == Doc::Readme;
  if (k.kind == KeyMatch::Kind::Characters) {
    if (help) return {"LETTERE", "ALFABETICI"};
    return {"letters"};
  }
  const Key key = k.key;
  if (key.is_character()) {
    if (doc == Doc::Man && key.ch == '-') return {"\\-"};
    return {help ? "[" + std::string(1, key.ch) : std::string(1, key.ch)};
  }
  switch (key.name) {
    case KeyName::Enter: return {help ? "INVIO" : man ? "Enter" : "ENTER"};
    case KeyName::CtrlEnter: return {help ? "CTRL+INVIO" : man ? "Ctrl+Enter" : "CTRL+ENTER"};
    case KeyName::Escape: return {help ? "[ESC]" : man ? "Esc" : "ESC"};
    case KeyName::Backspace: return {help ? "BACKSPACE" : man ? "Backspace" : "BACKSPACE"};
    case KeyName::Delete: return {help ? "CANC" : man ? "Del" : "DEL"};
    case KeyName::Insert: return {help ? "[INS" : man ? "Ins" : "INS"};
    case KeyName::Home: return {help ? "HOME" : man ? "Home" : "HOME"};
    case KeyName::End: return {help ? "END" : man ? "End" : "END"};
    case KeyName::PageUp: return {help ? "PAGE " : man ? "Page Up" : "PAGE ↑"};
    case KeyName::PageDown: return {help ? "PAGE " : man ? "Page Down" : "PAGE ↓", "Page Up/Down", "PAGE ↑ ↓"};
    case KeyName::Up: return {help ? "↑" : man ? "Up" : "↑", "arrows", "CURSORI", "cursori", "cursore"};
    case KeyName::Down: return {help ? "↓" : man ? "Down" : "↓", "arrows", "CURSORI", "cursori", "cursore"};
    case KeyName::Left: return {help ? "◄" : man ? "Left" : "←", "arrows", "CURSORI", "cursore"};
    case KeyName::Right: return {help ? "►" : man ? "Right" : "→", "arrows", "CURSORI", "cursore"};
    case KeyName::CtrlLeft: return {help ? "CTRL+ CURSOR ◄" : man ? "Ctrl+Left" : "CTRL+←"};
    case KeyName::CtrlRight: return {help ? "CTRL+ CURSOR ◄ ►" : man ? "Ctrl+Right" : "CTRL+← →"};
    case KeyName::F1: return {"F1"};
    case KeyName::F2: return {"F2"};
    case KeyName::F3: return {"F3"};
    case KeyName::F4: return {"F4"};
    default: return {"(a key no document names)"};
  }
}

std::string key_name(const KeyMatch& k) {
  if (k.kind == KeyMatch::Kind::Characters) return "letters";
  if (k.key.is_character()) return std::string(1, k.key.ch);
  return "key " + std::to_string(static_cast<int>(k.key.name));
}

// The keys of a table's rows, but those of rows no user types (an empty label).
template <class State, class R>
std::vector<KeyMatch> keys_of(std::span<const session::KeyRow<State, R>> table) {
  std::vector<KeyMatch> out;
  for (const auto& row : table) {
    if (row.label.empty()) continue;
    for (const KeyMatch& k : row.keys) {
      if (k.kind != KeyMatch::Kind::None) out.push_back(k);
    }
  }
  return out;
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string help_text(help::HelpPage page) {
  std::string out;
  for (const help::PlacedRow& row : help::placed_rows(help::help_page(page))) {
    for (const help::Piece& piece : row.pieces) out += console::cp437_to_utf8(piece.text);
    out += '\n';
  }
  return out;
}

// Every line of the README's key table for one screen (its rows begin "| screen |").
std::string rows(const std::string& text, const std::string& screen) {
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("| " + screen + " |")) out += line + '\n';
  }
  return out;
}

// From the line that starts with from to the next line that starts with any of until.
std::string section(const std::string& text, const std::string& from, std::initializer_list<std::string> until) {
  const std::size_t start = text.find("\n" + from);
  if (start == std::string::npos) return {};
  std::size_t end = std::string::npos;
  for (const std::string& u : until) end = std::min(end, text.find("\n" + u, start + 1));
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Screen {
  const char* name;
  std::vector<KeyMatch> keys;
  std::string help;    // the F1 page (for a menu, the hint every menu shows: its pages take it as read)
  std::string man;     // its part of the manual page
  std::string readme;  // its rows of the README's key table
};

bool names(const std::string& text, const KeyMatch& k, Doc doc) {
  for (const std::string& s : spellings(k, doc)) {
    if (text.find(s) != std::string::npos) return true;
  }
  return false;
}

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
constexpr bool kReadsTheSourceTree = false;  // a path of the machine that built the tests
#else
constexpr bool kReadsTheSourceTree = true;
#endif

}  // namespace

TEST(ScreenKeys, EveryKeyOfEveryTableIsNamedByTheHelpTheManualAndTheReadme) {
  if (!kReadsTheSourceTree) GTEST_SKIP() << "reads the source tree";
  const std::string man = read(RL_SOURCE_DIR "/doc/rotaletterino.1.in");
  const std::string readme = read(RL_SOURCE_DIR "/README.md");
  ASSERT_NE(man.find(".SH KEYS"), std::string::npos);
  ASSERT_NE(readme.find("| screen | key |"), std::string::npos);
  // F1 is named once for every screen.
  ASSERT_NE(man.find("F1 shows the help page of the screen in use"), std::string::npos);
  ASSERT_NE(readme.find("press F1 on any screen for help"), std::string::npos);
  const std::string man_everywhere = section(man, ".SS Everywhere", {".SS", ".SH"});
  const auto man_ss = [&](const char* title) { return section(man, std::string(".SS ") + title, {".SS", ".SH"}); };
  const auto man_tp = [&](const char* key) { return section(man, std::string(".B ") + key, {".TP", ".SS"}); };
  const auto row = [&](const char* screen) { return rows(readme, screen); };
  const std::string both_modes = man_ss("Workbench, both modes");
  const std::string bench_readme = row("Workbench, both modes") + row("Workbench, insert/delete mode") +
                                   row("Workbench, swap/move mode") + row("Word hints (F2)") +
                                   row("Whole anagrams (F3)");

  const std::vector<Screen> screens = {
      {"menu", keys_of(session::menu_keys()), "Sposta con i cursori ↓ ↑ e scegli con INVIO", man_ss("Menus"),
       row("Menus")},
      {"word hints", keys_of(workbench::hint_keys()), help_text(help::HelpPage::WordHints), man_tp("F2"),
       row("Word hints (F2)")},
      {"whole anagrams", keys_of(workbench::anagram_keys()), help_text(help::HelpPage::WholeAnagrams),
       man_tp("F3"), row("Whole anagrams (F3)")},
      {"list viewer", keys_of(list::viewer_keys()), help_text(help::HelpPage::ListViewer),
       man_ss("List viewer"), row("List viewer")},
      {"file browser", keys_of(files::browse_keys()), help_text(help::HelpPage::LoadBrowser),
       man_ss("File browser"), row("File browser")},
      {"workbench, swap/move", keys_of(workbench::workbench_keys(workbench_model::Mode::SwapMove)),
       help_text(help::HelpPage::SwapMove), both_modes + man_ss("Workbench, swap/move mode"), bench_readme},
      {"workbench, insert/delete", keys_of(workbench::workbench_keys(workbench_model::Mode::InsertDelete)),
       help_text(help::HelpPage::InsertDelete), both_modes + man_ss("Workbench, insert/delete mode"),
       bench_readme},
  };

  // What the documents do not name today, each found by this test and reported: a new gap, or
  // one closed, fails it.
  const std::set<std::string> known_gaps = {
      "whole anagrams: * not in the help page",
  };
  std::set<std::string> gaps;
  for (const Screen& s : screens) {
    ASSERT_FALSE(s.keys.empty()) << s.name;
    ASSERT_FALSE(s.man.empty()) << s.name;
    ASSERT_FALSE(s.readme.empty()) << s.name;
    for (const KeyMatch& k : s.keys) {
      const std::string what = std::string(s.name) + ": " + key_name(k);
      // The help page is the key's own F1, and the manual and the README name F1 for all screens.
      if (k.kind == KeyMatch::Kind::One && k.key == KeyName::F1) continue;
      if (!names(s.help, k, Doc::Help)) gaps.insert(what + " not in the help page");
      if (!names(s.man, k, Doc::Man) && !names(man_everywhere, k, Doc::Man)) gaps.insert(what + " not in the manual page");
      if (!names(s.readme, k, Doc::Readme)) gaps.insert(what + " not in the README");
    }
  }
  for (const std::string& g : gaps) EXPECT_TRUE(known_gaps.contains(g)) << g;
  for (const std::string& g : known_gaps) EXPECT_TRUE(gaps.contains(g)) << "no longer a gap: " << g;
}

// Help page 1 stops the program with CTRL+PAUSA, in its own words: the backends with a PAUSE key
// (the Windows console, the window, the page) take CTRL+PAUSE as CTRL+C; a terminal cannot send
// it, and the manual and README name CTRL+C there.
TEST(ScreenKeys, TheStopKeyOfHelpPageOneIsNamedForTheBackendsWithoutPause) {
  if (!kReadsTheSourceTree) GTEST_SKIP() << "reads the source tree";
  const std::string page1 = help_text(help::HelpPage::StartMenu);
  EXPECT_NE(page1.find("[CTRL] e [PAUSA] (o BREAK)"), std::string::npos);
  const std::string man = read(RL_SOURCE_DIR "/doc/rotaletterino.1.in");
  const std::string readme = read(RL_SOURCE_DIR "/README.md");
  const std::string everywhere = section(man, ".SS Everywhere", {".SS", ".SH"});
  EXPECT_NE(everywhere.find("Ctrl+C"), std::string::npos);
  EXPECT_NE(rows(readme, "Everywhere").find("Ctrl+C"), std::string::npos);
  // The console, where the PAUSE key is, says CTRL+BREAK ends it as CTRL+C does.
  EXPECT_NE(readme.find("Ctrl+C and\n  Ctrl+Break end it"), std::string::npos);
}
