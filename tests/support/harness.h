// A fresh program on the scripted console, in a temporary folder, with a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "session/menu.h"
#include "session/program.h"
#include "session/session.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/scripted_console.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/dictionary.h"

namespace testing_support {

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file (bytes as given) / reads one back; "" when it does not exist.
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void make_dir(const std::string& name) const;
  // The names in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

// The tests run on Windows too (cross-built, under wine), where a folder has no unnamed files.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif
// Nor has the web build's folder (emscripten's file system): its temporary files have names.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
inline constexpr bool kUnnamedTempFiles = false;
#else
inline constexpr bool kUnnamedTempFiles = true;
#endif

// Whether the file system of dir holds two names that differ only in case, as Linux's do and
// Windows' (and wine's) do not; a test that needs them is skipped with kNoCaseTwins.
bool holds_names_differing_in_case(const TempFolder& dir);
inline constexpr const char* kNoCaseTwins = "needs two names that differ only in case, which this file system cannot hold";

// Builds the key list from pieces: plain text gives one key per character (UTF-8 converted to
// code page 437), and keys such as console::KeyName::Down pass as they are.
// The key of one typed character.
inline console::Key char_key(char c) { return console::Key::of_byte(c); }

struct Keys {
  std::vector<console::Key> list;
  Keys& text(std::string_view utf8);
  Keys& type(std::string_view utf8) { return text(utf8); }
  Keys& key(console::Key k, int times = 1);
};

class Harness {
 public:
  Harness();

  // Runs the program from a step until the keys run out (or it ends).
  app::RunResult run(session::Step first = session::step::Startup{});
  // Queues keys for the next run.
  Harness& keys(const Keys& k);
  Harness& type(std::string_view utf8) { con.type(utf8); return *this; }
  Harness& key(console::Key k, int times = 1);

  // A row of the screen as UTF-8, all 80 columns.
  std::string row(int r) const;
  // A row without its trailing blanks.
  std::string trimmed(int r) const;
  const console::Cell& cell(int r, int c) const { return con.screen().at(r, c); }
  // Foreground as the program numbers it: 0-15, plus 16 when blinking.
  int fg(int r, int c) const;
  int bg(int r, int c) const { return cell(r, c).bg; }
  // Fills rows 1-25 with 'x', so a test can see what a routine blanks.
  void screen_fill();
  // The screen as a ready-to-paste expectation.
  std::string dump() const { return con.dump(); }

  // The cursor as the screen shows it.
  const console::Cursor& cursor() const { return con.screen().cursor(); }

  TempFolder dir;
  session::Session session;
  console::ScriptedConsole con;
  platform::Folder folder;
  platform::FixedClock clock{9, 30, 5, 3, 21, 2026};
  platform::SplitMixRandom random;
  // A small word list of the tests' own, never the machine's; a test may put another in its place.
  words::Dictionary dictionary = words::dictionary_of(
      "roma\nramo\namor\nora\nmora\ncane\nerano\nmondo\nciao\nmodo\nnodo\ndono\noca\nacino\n");
  session::Program p;
};

// The anagram on the completion screen where the run stopped; a failure when it stopped elsewhere.
inline session::Completion finished(const app::RunResult& r) {
  if (const auto* at = std::get_if<session::step::CompletionScreen>(&r.last_step)) return at->done;
  ADD_FAILURE() << "the run stopped on step " << r.last_step.index() << ", not on the completion screen";
  return {};
}

}  // namespace testing_support
