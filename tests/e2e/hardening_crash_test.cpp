// Crash safety: the real program killed (SIGKILL) at random moments while it saves, appends and
// rewrites anagram files; after every kill each .ana file is whole, and no save replaced a file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include "pty_session.h"

using e2e::PtySession;
using e2e::SessionOptions;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kDelete = "\x1b[3~";

std::string line(std::string_view text) {
  return "\"" + std::string(text) + "\"\r\n";
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a kill left in the folder.
struct Outcome {
  std::string fault;      // empty when every file is sound
  int progress = 0;       // how far the operations had gone (completed writes seen on disk)
  bool temp_left = false; // a temporary file of the program's was there: the kill came inside a write
};

struct Scenario {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string keys;
  int last_progress;  // the progress once every key has been acted on
  std::function<Outcome(const fs::path&)> inspect;
};

// A named temporary file of the program's ("~tmp-" and a unique tail) is in the folder; an
// unnamed one leaves nothing behind.
bool temp_file_left(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("~tmp", 0) == 0) return true;
  }
  return false;
}

// The anagram files of the folder, by name.
std::vector<std::string> ana_files(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.size() > 4 && n.substr(n.size() - 4) == ".ana") out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The viewer's DELETE on the first entry, again and again: each one rewrites the file.
Scenario rewrites() {
  // Entries that differ, so a state of the file tells how many deletes reached the disk.
  std::vector<std::string> entries;
  std::string perm = "ACIO";
  do entries.push_back(perm);
  while (std::next_permutation(perm.begin(), perm.end()));
  for (const char* partial : {"CI + AO", "IA + CO", "OC + IA", "AC + IO"}) entries.push_back(partial);
  std::string file = line("CIAO");
  for (const auto& e : entries) file += line(e);
  std::string keys = std::string(kDown) + std::string(kEnter) + "lista" + std::string(kEnter);
  for (int i = 0; i < 3; ++i) keys += kDown;
  keys += kEnter;
  for (std::size_t i = 0; i < entries.size(); ++i) keys += kDelete;
  const int n = static_cast<int>(entries.size());
  return {"rewrite", {{"lista.ana", file}}, keys, n, [entries](const fs::path& dir) {
            Outcome o;
            o.temp_left = temp_file_left(dir);
            const std::string got = read(dir / "lista.ana");
            for (std::size_t k = 0; k <= entries.size(); ++k) {
              std::string state = line("CIAO");
              for (std::size_t i = k; i < entries.size(); ++i) state += line(entries[i]);
              if (got == state) {
                o.progress = static_cast<int>(k);
                if (ana_files(dir) != std::vector<std::string>{"lista.ana"}) o.fault = "another .ana file appeared";
                return o;
              }
            }
            o.fault = fs::exists(dir / "lista.ana") ? "lista.ana is neither an old nor a new content: " +
                                                          ::testing::PrintToString(got)
                                                    : "lista.ana is missing";
            return o;
          }};
}

// The workbench's anagram added to the list and the file, again and again.
Scenario appends() {
  constexpr int kRounds = 30;
  std::string keys = std::string(kDown) + std::string(kEnter) + "lista" + std::string(kEnter) +
                     std::string(kEnter);
  for (int i = 0; i < kRounds; ++i) {
    // Complete the anagram, add it to the list and the file, confirm, same phrase again.
    keys += "ocia" + std::string(kEnter) + "x" + std::string(kDown) + std::string(kDown) + std::string(kEnter);
  }
  return {"append", {{"lista.ana", line("CIAO") + line("OCIA")}}, keys, kRounds, [](const fs::path& dir) {
            Outcome o;
            const std::string got = read(dir / "lista.ana");
            std::string state = line("CIAO");
            for (int k = 1; k <= kRounds + 1; ++k) {
              state += line("OCIA");
              if (got == state) {
                o.progress = k - 1;
                if (ana_files(dir) != std::vector<std::string>{"lista.ana"}) o.fault = "another .ana file appeared";
                return o;
              }
            }
            o.fault = fs::exists(dir / "lista.ana")
                          ? "lista.ana does not end in a whole line: " + ::testing::PrintToString(got)
                          : "lista.ana is missing";
            return o;
          }};
}

// A new phrase saved, first onto an existing name in another case (refused), then under a new
// name; and again from the start.
Scenario saves() {
  constexpr int kRounds = 12;
  std::string keys;
  for (int i = 1; i <= kRounds; ++i) {
    keys += std::string(kEnter) + "ciao" + std::string(kEnter);
    for (int d = 0; d < 3; ++d) keys += kDown;
    keys += std::string(kEnter) + "ALTRO" + std::string(kEnter) + "x";  // ESISTE GIA'
    keys += "s" + std::to_string(i) + std::string(kEnter) + "x";        // saved; a key
    keys += std::string(kDown) + std::string(kEnter);                   // back to the start
  }
  return {"save", {{"altro.ana", line("ALTRO")}}, keys, kRounds, [](const fs::path& dir) {
            Outcome o;
            o.temp_left = temp_file_left(dir);
            if (read(dir / "altro.ana") != line("ALTRO")) {
              o.fault = "altro.ana was replaced or lost";
              return o;
            }
            std::vector<std::string> expected{"altro.ana"};
            for (int i = 1; i <= kRounds; ++i) {
              const fs::path p = dir / ("s" + std::to_string(i) + ".ana");
              if (!fs::exists(p)) break;
              if (read(p) != line("CIAO")) {
                o.fault = p.filename().string() + " is not whole: " + ::testing::PrintToString(read(p));
                return o;
              }
              expected.push_back(p.filename().string());
              o.progress = i;
            }
            std::sort(expected.begin(), expected.end());
            if (ana_files(dir) != expected) o.fault = "the saved files are not s1 to s" + std::to_string(o.progress);
            return o;
          }};
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t);
}

}  // namespace

TEST(CrashSafety, KilledAtRandomMomentsWhileWritingLeavesEveryFileWhole) {
  const char* seed_text = std::getenv("RL_CRASH_SEED");
  const unsigned seed = seed_text != nullptr ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10))
                                             : std::random_device{}();
  std::mt19937 rng(seed);
  int kills_per_scenario = 20;
  if (const char* k = std::getenv("RL_CRASH_KILLS")) kills_per_scenario = std::atoi(k);
  SCOPED_TRACE("RL_CRASH_SEED=" + std::to_string(seed));

  for (const Scenario& sc : {rewrites(), appends(), saves()}) {
    SCOPED_TRACE(sc.name);
    SessionOptions opt;
    opt.files = sc.files;

    // Undisturbed, the keys run to the end: this sets the span the kills are spread over.
    std::chrono::milliseconds span{0};
    {
      PtySession s(opt);
      ASSERT_TRUE(s.wait_for_text(25, "(F1=HELP)")) << s.dump();
      const auto start = std::chrono::steady_clock::now();
      s.send(sc.keys);
      ASSERT_TRUE(s.wait_until([&] { return sc.inspect(s.dir()).progress == sc.last_progress; }, 20s))
          << s.dump();
      span = since(start);
      const Outcome o = sc.inspect(s.dir());
      EXPECT_EQ(o.fault, "");
      EXPECT_FALSE(o.temp_left);
    }

    int mid = 0, temp_left = 0, untouched = 0, done = 0;
    for (int k = 0; k < kills_per_scenario; ++k) {
      PtySession s(opt);
      ASSERT_TRUE(s.wait_for_text(25, "(F1=HELP)")) << s.dump();
      s.send(sc.keys);
      const auto delay = std::uniform_int_distribution<long>(0, span.count() * 11 / 10)(rng);
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      s.signal(SIGKILL);
      ASSERT_TRUE(s.wait_exit(5s).has_value());
      const Outcome o = sc.inspect(s.dir());
      EXPECT_EQ(o.fault, "") << "killed after " << delay << " ms";
      if (!o.fault.empty()) break;
      if (o.temp_left) ++temp_left;
      if (o.progress == 0) ++untouched;
      else if (o.progress == sc.last_progress) ++done;
      else ++mid;
    }
    std::cout << "[ crash    ] " << sc.name << ": keys take " << span.count() << " ms; " << kills_per_scenario
              << " kills: " << mid << " amid the writes, " << temp_left << " with a temporary file left (inside a write), "
              << untouched << " before the first, " << done << " after the last\n";
  }
}
