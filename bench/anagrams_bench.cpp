// Whole anagrams beside the generators: rotaletterino --anagrams and an (and wordplay -a -v with a
// list both read alike) writing every anagram of a phrase to a file, run in turn on the same
// machine; where our time goes; and the memory the F3 page costs in the real program.
// Usage: anagrams_bench [rounds] [phrase...]. The peers are found in /usr/games (apt-get install an
// wordplay); the word list is Debian's /usr/share/dict/italian (apt-get install witalian).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "words/anagram_print.h"
#include "words/word_source.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kList = "/usr/share/dict/italian";
constexpr const char* kAn = "/usr/games/an";
constexpr const char* kWordplay = "/usr/games/wordplay";

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The processor time of this process so far, all its threads, in ms: on a shared machine a
// step's wall time also holds its waits for a processor.
double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A step's wall and processor time.
struct Step {
  std::vector<double> wall, cpu;
  Clock::time_point t0;
  double c0 = 0;
  void start() {
    t0 = Clock::now();
    c0 = cpu_ms();
  }
  void stop() {
    wall.push_back(ms_since(t0));
    cpu.push_back(cpu_ms() - c0);
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Timing {
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system time of the process and its threads
  bool ok = false;
};

// Runs a program with its standard output into a file; its time from start to end and its
// processor time.
Timing run_to_file(const std::vector<std::string>& argv, const std::string& out,
                   const std::string& words_env = "") {
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    if (!words_env.empty()) setenv("ROTALETTERINO_WORDS", words_env.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Timing t;
  t.wall_ms = ms_since(t0);
  t.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return t;
}

std::size_t lines_in(const std::string& path) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

std::string without_blanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Ours against one peer on one phrase: rounds of both in turn, the order swapped every round.
void side_by_side(const char* peer_name, const std::vector<std::string>& peer, const std::string& phrase,
                  const std::string& words_env, int rounds, const std::string& dir) {
  std::vector<double> ours_wall, ours_cpu, peer_wall, peer_cpu, wall_ratio, cpu_ratio;
  for (int r = 0; r < rounds; ++r) {
    Timing a, b;
    const std::vector<std::string> ours = {RL_BINARY, "--anagrams", phrase};
    if (r % 2 == 0) {
      a = run_to_file(ours, dir + "/ours.txt", words_env);
      b = run_to_file(peer, dir + "/peer.txt");
    } else {
      b = run_to_file(peer, dir + "/peer.txt");
      a = run_to_file(ours, dir + "/ours.txt", words_env);
    }
    if (!a.ok) std::fprintf(stderr, "rotaletterino failed on %s\n", phrase.c_str());
    ours_wall.push_back(a.wall_ms);
    ours_cpu.push_back(a.cpu_ms);
    peer_wall.push_back(b.wall_ms);
    peer_cpu.push_back(b.cpu_ms);
    wall_ratio.push_back(a.wall_ms / b.wall_ms);
    cpu_ratio.push_back(a.cpu_ms / b.cpu_ms);
  }
  std::printf("  %-22s %-9s %9zu lines %9.1f ms %9.1f ms cpu\n", phrase.c_str(), peer_name,
              lines_in(dir + "/peer.txt"), median(peer_wall), median(peer_cpu));
  std::printf("  %-22s %-9s %9zu lines %9.1f ms %9.1f ms cpu   ratio %.3f (cpu %.3f)\n", "", "ours",
              lines_in(dir + "/ours.txt"), median(ours_wall), median(ours_cpu), median(wall_ratio),
              median(cpu_ratio));
}

// A sink that only counts: the search alone.
struct Count : words::AnagramSink {
  std::size_t n = 0;
  bool found(std::span<const words::WordIndex>) override {
    ++n;
    return true;
  }
};

// Where our time goes, in this process: the list, the search alone, the lines made, the lines
// written to a file by the program's own printing, and the same bytes written alone.
void breakdown(const std::string& phrase, int rounds, const std::string& dir) {
  Step load, search, text1, text2, file2, write_only;
  std::size_t count = 0, bytes = 0;
  std::string text;  // kept from round to round, so that its growth is paid once
  for (int r = 0; r < rounds; ++r) {
    load.start();
    const words::Loaded loaded = words::load_words();
    load.stop();
    Count c;
    search.start();
    words::whole_anagrams(loaded.list, phrase, {}, c);
    search.stop();
    count = c.n;
    const auto into_text = [&](std::string_view piece) {
      text += piece;
      return true;
    };
    for (unsigned threads : {1u, 2u}) {
      text.clear();
      words::PrintOptions o;
      o.threads = threads;
      Step& step = threads == 1 ? text1 : text2;
      step.start();
      words::print_anagrams(loaded.list, phrase, o, into_text);
      step.stop();
    }
    bytes = text.size();
    const std::string path = dir + "/breakdown.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    words::PrintOptions o;
    o.threads = 2;
    file2.start();
    words::print_anagrams(loaded.list, phrase, o, [&](std::string_view piece) {
      return std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
    });
    std::fclose(f);
    file2.stop();
    f = std::fopen(path.c_str(), "w");
    write_only.start();
    for (std::size_t at = 0; at < text.size(); at += std::size_t{1} << 16) {
      std::fwrite(text.data() + at, 1, std::min(text.size() - at, std::size_t{1} << 16), f);
    }
    std::fclose(f);
    write_only.stop();
  }
  const auto line = [](const char* what, const Step& s) {
    std::printf("    %-38s %8.1f ms %8.1f ms cpu\n", what, median(s.wall), median(s.cpu));
  };
  std::printf("  %-22s %zu anagrams, %zu bytes\n", phrase.c_str(), count, bytes);
  line("word list read and sorted", load);
  line("search alone (counted, 1 thread)", search);
  line("search and lines, 1 thread", text1);
  line("search and lines, 2 threads", text2);
  line("the same into a file, 2 threads", file2);
  line("the same bytes written alone", write_only);
}

// VmHWM or VmRSS of a process, in KiB.
long status_kib(int pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  }
  return -1;
}

// The F3 page in the real program on a long phrase, its limit raised to the most words: the
// resident set and its peak against the workbench before F3, while the search runs and fills the
// page to its cap.
bool page_memory() {
  e2e::PtySession s;
  if (!s.wait_until([&] { return s.row(25).find("(F1=HELP)") != std::string::npos; })) return false;
  s.send("\r");
  s.wait_until([&] { return s.row(9).find("?") != std::string::npos; });
  const std::string phrase =
      "nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura che la diritta via era smarrita";
  s.send(phrase + "\r");
  s.wait_until([&] { return s.row(12).find("NEL MEZZO") != std::string::npos; });
  s.send("\r");
  if (!s.wait_until([&] { return s.row(10).find("Tasti in modo") != std::string::npos; })) return false;
  s.send("\x1bOQ");  // F2 once, so that the word list is read before the figures start
  s.wait_until([&] { return s.row(1).find("PAROLE") != std::string::npos; });
  s.send("\x1b");
  s.wait_until([&] { return s.row(10).find("Tasti in modo") != std::string::npos; });
  s.pump_for(100ms);
  const long rss_before = status_kib(s.program_pid(), "VmRSS:");
  const long hwm_before = status_kib(s.program_pid(), "VmHWM:");
  s.send("\x1bOR");  // F3
  s.wait_until([&] { return s.row(1).find("ANAGRAMMI") != std::string::npos; });
  for (int i = 0; i < 12; ++i) {
    s.send("+");
    s.pump_for(20ms);
  }
  // The search runs on with the most words: the page fills to its cap and counts on.
  long rss_during = 0;
  for (int i = 0; i < 50; ++i) {
    s.pump_for(100ms);
    rss_during = std::max(rss_during, status_kib(s.program_pid(), "VmRSS:"));
  }
  const long hwm_during = status_kib(s.program_pid(), "VmHWM:");
  const std::string shown = s.row(3) + " | " + s.row(21);
  s.send("\x1b");
  s.wait_until([&] { return s.row(10).find("Tasti in modo") != std::string::npos; });
  s.pump_for(300ms);
  const long rss_after = status_kib(s.program_pid(), "VmRSS:");
  std::printf("  phrase: %s (%zu letters), at most 12 words, 5 s of search\n", phrase.c_str(),
              without_blanks(phrase).size());
  std::printf("  page: %s\n", shown.c_str());
  std::printf("  resident set before F3 %ld KiB; during the search at most %+ld KiB; after ESC %+ld KiB\n",
              rss_before, rss_during - rss_before, rss_after - rss_before);
  std::printf("  peak resident set (VmHWM) %+ld KiB over its value before F3   target < 64 MiB\n",
              hwm_during - hwm_before);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  std::vector<std::string> phrases;
  for (int i = 2; i < argc; ++i) phrases.emplace_back(argv[i]);
  if (phrases.empty()) phrases = {"alessandro manzoni", "la divina commedia", "la vita e bella"};
  if (!std::filesystem::exists(kList) || !std::filesystem::exists(kAn)) {
    std::fprintf(stderr, "needs %s and %s: apt-get install witalian an\n", kList, kAn);
    return 1;
  }
  const std::string dir =
      std::filesystem::temp_directory_path() / ("rl-anagrams-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // wordplay reads its list as bytes: the words of Debian's list in plain letters only, for both.
  const std::string plain = dir + "/plain.txt";
  {
    std::ifstream in(kList);
    std::ofstream out(plain);
    for (std::string line; std::getline(in, line);) {
      if (line.size() >= 2 && std::all_of(line.begin(), line.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
          })) {
        out << line << '\n';
      }
    }
  }

  std::printf(
      "Every anagram written to a file, median of %d rounds, the two in turn (ratio: median of each "
      "round's)\n",
      rounds);
  for (const std::string& phrase : phrases) {
    side_by_side("an", {kAn, "-d", kList, phrase}, phrase, kList, rounds, dir);
    if (std::filesystem::exists(kWordplay)) {
      side_by_side("wordplay", {kWordplay, without_blanks(phrase), "-a", "-v", "-s", "-f", plain}, phrase,
                   plain, rounds, dir);
    }
  }
  std::printf("\nWhere our time goes, in one process (Debian's list, median of %d)\n", rounds);
  setenv("ROTALETTERINO_WORDS", kList, 1);
  for (const std::string& phrase : phrases) breakdown(phrase, rounds, dir);
  std::printf("\nThe F3 page's memory in the real program, in a pseudo-terminal\n");
  if (!page_memory()) std::fprintf(stderr, "the page could not be reached\n");
  std::filesystem::remove_all(dir);
  return 0;
}
