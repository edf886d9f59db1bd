// Key storms: the whole program driven by random keys in a folder of anagram files.
// ROTALETTERINO_STORM_KEYS and ROTALETTERINO_STORM_SEED set a longer run.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "anafile/ana_format.h"
#include "support/harness.h"

using testing_support::Harness;
using namespace console;

namespace {

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::strtol(v, nullptr, 10) : fallback;
}

std::string letters_only(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c >= 'A' && c <= 'Z') out += c;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Whether the workbench is on screen and waiting for a key: its key-help box is on row 10 and
// the frame's title bar on row 25.
bool workbench_waiting(const Harness& h) {
  const std::string r10 = h.trimmed(10);
  return r10.rfind("Tasti in modo", 0) == 0 && h.row(25).substr(42, 9) == "(F1=HELP)";
}

// Rows 6 and 7, where the workbench shows the anagram: 160 characters.
std::string anagram_rows(const Harness& h) {
  return h.row(6) + h.row(7);
}

// What the workbench shows breaks one of its rules; empty when it holds.
std::string broken_rule(const Harness& h) {
  const std::string anagram = anagram_rows(h);
  const std::string residue = h.row(3) + h.row(4);
  if (!std::all_of(anagram.begin(), anagram.end(),
                   [](char c) { return (c >= 'A' && c <= 'Z') || c == '_' || c == ' '; }))
    return "a stray character on the anagram rows";
  const std::size_t first = anagram.find_first_not_of(' ');
  if (first != std::string::npos && anagram[first] == '_') return "the anagram starts with a mark";
  if (letters_only(anagram + residue) != letters_only(h.session.phrase()))
    return "letters differ from the phrase";

  // The cursor: on the gap in insert/delete mode, on a character of the anagram in swap/move mode.
  const Cursor& cur = h.cursor();
  if (cur.row != 6 && cur.row != 7) return "the cursor is off the anagram rows";
  if (cur.col < 1 || cur.col > kCols) return "the cursor is off the anagram rows";
  const auto at = static_cast<std::size_t>((cur.row - 6) * kCols + cur.col - 1);
  const std::size_t last = anagram.find_last_not_of(' ');
  const std::size_t shown = last == std::string::npos ? 0 : last + 1;  // the anagram's extent
  const bool insert = h.trimmed(10) == "Tasti in modo INSERT/CANC";
  if (insert) {
    if (at > shown || anagram[at] != ' ') return "the insert cursor is not on the gap";
    if (cur.shape != CursorShape::Underline) return "the insert cursor is not a line";
  } else {
    if (at >= shown || anagram[at] == ' ') return "the pointer is not on a character";
    if (cur.shape != CursorShape::Block) return "the pointer is not a block";
  }
  return "";
}

// Keys weighted toward what the screens know, with the file prompts' answers among them.
std::vector<Key> storm_keys(std::mt19937_64& gen, long count) {
  const std::vector<Key> commands = {
      KeyName::Enter, KeyName::Escape, KeyName::F1, KeyName::Up,
      KeyName::Down, KeyName::Left, KeyName::Right, KeyName::Home,
      KeyName::End, KeyName::Delete, KeyName::Insert, KeyName::Backspace,
      KeyName::CtrlLeft, KeyName::CtrlRight, KeyName::PageUp,
      KeyName::PageDown, KeyName::CtrlEnter, KeyName::F2, Key::of_byte(' '), Key::of_byte('$'), Key::of_byte('1'), Key::of_byte('\x8A'),
      // The whole-anagrams page and its keys.
      KeyName::F3, KeyName::F4, Key::of_byte('+'), Key::of_byte('-')};
  const std::string common = "AEIOUCRMNDSTLaeioucrmndstl";
  std::vector<Key> keys;
  keys.reserve(static_cast<std::size_t>(count));
  std::uniform_int_distribution<int> pick(0, 99);
  while (static_cast<long>(keys.size()) < count) {
    const int r = pick(gen);
    if (r < 45) {
      keys.push_back(Key::of_byte(common[static_cast<std::size_t>(pick(gen)) % common.size()]));
    } else if (r < 95) {
      keys.push_back(commands[static_cast<std::size_t>(pick(gen)) % commands.size()]);
    } else {
      // A whole answer at a file prompt: a name, "$" or "$$".
      static const char* const answers[] = {"prova", "$", "$$", "nuovo1", "x y", ""};
      for (char c : std::string(answers[pick(gen) % 6])) keys.push_back(Key::of_byte(c));
      keys.emplace_back(KeyName::Enter);
    }
  }
  return keys;
}

}  // namespace

TEST(Storm, RandomKeysKeepEveryRuleOfTheProgram) {
  const long count = env_number("ROTALETTERINO_STORM_KEYS", 20000);
  const long seed = env_number("ROTALETTERINO_STORM_SEED", 1234);
  std::mt19937_64 gen(static_cast<std::uint64_t>(seed));

  Harness h;
  h.dir.write("prova.ana", "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n\"MODA + CINOO\"\r\n");
  h.dir.write("Roma.ANA", "\"ROMA\"\r\n");
  h.dir.write("vuoto.ana", "");
  h.con.add_keys(storm_keys(gen, count));

  long checks = 0;
  // The first rule broken, with the key it came before: an assertion inside the hook would only
  // leave the hook, so the rule is kept and reported after the run.
  std::string broken;
  h.con.on_wait = [&] {
    if (!broken.empty()) return;
    const auto stop = [&](const std::string& why) {
      broken = why + " (before key " + std::to_string(h.con.keys_read()) + ", seed " + std::to_string(seed) + ")";
    };
    if (h.session.list.count() > 100) return stop("a list of more than 100 entries");
    // A list tied to a file is what the file holds, after every key: no failure, delete or
    // append ever leaves the two apart.
    if (h.session.tied()) {
      std::string bytes;
      h.folder.read(h.session.file.name, h.session.file.match, bytes);
      if (!anafile::holds_list(bytes, h.session.list))
        return stop("the list and its file " + h.session.file.name + " differ");
    }
    if (!workbench_waiting(h)) return;
    ++checks;
    if (const std::string rule = broken_rule(h); !rule.empty()) {
      std::ostringstream out;
      out << rule << "; phrase " << h.session.phrase() << "\nanagram rows [" << anagram_rows(h)
          << "]\nresidue rows [" << h.row(3) << h.row(4) << "]\ncursor " << h.cursor().row << ","
          << h.cursor().col;
      stop(out.str());
    }
  };

  // The storm runs until its keys are used up; the farewell or a restart may come on the way.
  long rounds = 0;
  while (h.con.keys_left() > 0 && rounds < count) {
    const app::RunResult r = h.run(rounds == 0 ? session::Step{session::step::Startup{}}
                                               : session::Step{session::step::ProgramRestart{}});
    ASSERT_EQ(broken, "");
    ASSERT_NE(r.why, ProgramEnded::Why::Interrupted);
    ++rounds;
  }
  ASSERT_EQ(broken, "");
  RecordProperty("workbench_checks", static_cast<int>(checks));
  EXPECT_GT(checks, count / 50) << "the storm hardly reached the workbench";

  // Every anagram file in the folder reads back under the format's rules: quoted lines, CR LF.
  // The one empty file is the fixture's, perhaps renamed in the browser.
  int empty_files = 0;
  for (const std::string& name : h.dir.names()) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".ana") continue;
    const std::string bytes = h.dir.read(name);
    SCOPED_TRACE(name);
    if (bytes.empty()) {
      ASSERT_EQ(++empty_files, 1);
      continue;
    }
    std::size_t pos = 0;
    int lines = 0;
    while (pos < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", pos);
      ASSERT_NE(end, std::string::npos) << "a line without CR LF";
      const std::string line = bytes.substr(pos, end - pos);
      ASSERT_GE(line.size(), 2u);
      EXPECT_EQ(line.front(), '"');
      EXPECT_EQ(line.back(), '"');
      EXPECT_EQ(line.find('"', 1), line.size() - 1);
      pos = end + 2;
      ++lines;
    }
    EXPECT_LE(lines, 101);
  }
  for (const std::string& name : h.dir.names()) EXPECT_FALSE(name.starts_with("~tmp-")) << name;
}
