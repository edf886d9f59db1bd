// The screen the program shows after some keys, from the program itself on the scripted console:
// what the browser journey (page_journey.test.cjs) compares the page's canvas with, cell by cell.
//
// Usage: page_screen --folder DIR [--words FILE] KEY...   (run under node, on the real file system)
// A KEY is a name (Enter, Escape, Down, F2, CtrlEnter, ...) or text:CHARACTERS. Prints one line of
// JSON: the 25 rows as text, each cell's character, colours and blink, and the cursor.
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "console/cp437.h"
#include "console/scripted_console.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/dictionary.h"

namespace {

using console::KeyName;

const std::map<std::string_view, KeyName> kNames = {
    {"Enter", KeyName::Enter},
    {"Escape", KeyName::Escape},
    {"Backspace", KeyName::Backspace},
    {"CtrlEnter", KeyName::CtrlEnter},
    {"Up", KeyName::Up},
    {"Down", KeyName::Down},
    {"Left", KeyName::Left},
    {"Right", KeyName::Right},
    {"Home", KeyName::Home},
    {"End", KeyName::End},
    {"Insert", KeyName::Insert},
    {"Delete", KeyName::Delete},
    {"PageUp", KeyName::PageUp},
    {"PageDown", KeyName::PageDown},
    {"F1", KeyName::F1},
    {"F2", KeyName::F2},
    {"F3", KeyName::F3},
};

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder_path, words_path;
  console::ScriptedConsole con;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) {
      folder_path = argv[++i];
    } else if (arg == "--words" && i + 1 < argc) {
      words_path = argv[++i];
    } else if (arg.starts_with("text:")) {
      con.type(arg.substr(5));
    } else if (const auto it = kNames.find(arg); it != kNames.end()) {
      con.add_key(it->second);
    } else {
      std::fprintf(stderr, "page_screen: unknown key '%s'\n", argv[i]);
      return 2;
    }
  }
  if (folder_path.empty()) {
    std::fputs("page_screen: --folder DIR is needed\n", stderr);
    return 2;
  }
  session::Session session;
  platform::Folder folder(folder_path);
  // The page's clock is the real one; the journey presses no key whose screen shows the time or
  // depends on the seed it gives.
  platform::FixedClock clock{9, 30, 5, 3, 21, 2026};
  platform::SplitMixRandom random;
  const std::vector<std::string> candidates = {words_path};
  words::Dictionary dictionary([&] { return words::load_first(std::span(candidates)); });
  session::Program p{session, con, folder, clock, random, dictionary};
  app::run_program(p, session::step::Startup{});

  const console::Screen& s = con.screen();
  std::string out = "{\"rows\":[";
  for (int r = 1; r <= console::kRows; ++r) {
    out += (r > 1 ? "," : "") + json_string(console::cp437_to_utf8(s.row_text(r)));
  }
  out += "],\"cells\":[";
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kCols; ++c) {
      const console::Cell& cell = s.at(r, c);
      out += (r > 1 || c > 1 ? ",[" : "[") + std::to_string(cell.ch) + "," + std::to_string(cell.fg) + "," +
             std::to_string(cell.bg) + "," + (cell.blink ? "1" : "0") + "]";
    }
  }
  const console::Cursor& cur = s.cursor();
  out += "],\"cursor\":[" + std::to_string(cur.row) + "," + std::to_string(cur.col) + "," +
         (cur.visible ? "1" : "0") + "," + (cur.shape == console::CursorShape::Block ? "1" : "0") + "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
