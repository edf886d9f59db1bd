// Word hints in the real program, in a pseudo-terminal: from F2 on the workbench to the page of
// words drawn, the first time (the word list read) and every later time, and the resident set.
// Usage: hints_bench [runs] [later F2s per run]. The word list is the program's own choice
// (ROTALETTERINO_WORDS, else /usr/share/dict/italian).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// VmRSS or VmHWM of a process, in KiB.
long status_kib(int pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  }
  return -1;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kEsc = "\x1b";

bool page_drawn(const e2e::PtySession& s) {
  return s.row(1).find("PAROLE CHE SI FORMANO") != std::string::npos && s.row(21).find("Pagina") != std::string::npos &&
         s.row(24).find("[ESC]") != std::string::npos;
}

bool workbench_back(const e2e::PtySession& s) { return s.row(10).find("Tasti in modo") != std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
  const int later_per_run = argc > 2 ? std::atoi(argv[2]) : 10;
  std::vector<double> first, later;
  std::vector<long> rss_growth, hwm_growth;
  for (int run = 0; run < runs; ++run) {
    e2e::PtySession s;
    if (!s.wait_until([&] { return s.row(25).find("(F1=HELP)") != std::string::npos; })) {
      std::fprintf(stderr, "no start screen\n%s", s.dump().c_str());
      return 1;
    }
    s.send("\r");  // "Nuova frase da anagrammare"
    s.wait_until([&] { return s.row(9).find("?") != std::string::npos; });
    s.send("carta da lettere sul tavolo\r");
    s.wait_until([&] { return s.row(12).find("CARTA") != std::string::npos; });
    s.send("\r");  // "Anagramma la frase"
    if (!s.wait_until([&] { return workbench_back(s); })) {
      std::fprintf(stderr, "no workbench\n%s", s.dump().c_str());
      return 1;
    }
    s.send("ca");
    s.pump_for(50ms);
    const long rss_before = status_kib(s.program_pid(), "VmRSS:");
    const long hwm_before = status_kib(s.program_pid(), "VmHWM:");

    const auto t0 = Clock::now();
    s.send(kF2);
    if (!s.wait_until([&] { return page_drawn(s); })) {
      std::fprintf(stderr, "no page of words (is a word list installed?)\n%s", s.dump().c_str());
      return 1;
    }
    first.push_back(ms_since(t0));
    for (int k = 0; k < later_per_run; ++k) {
      s.send(kEsc);
      s.wait_until([&] { return workbench_back(s); });
      s.pump_for(30ms);  // a lone ESC waits for its delay; nothing may still be on its way
      const auto t = Clock::now();
      s.send(kF2);
      s.wait_until([&] { return page_drawn(s); });
      later.push_back(ms_since(t));
    }
    rss_growth.push_back(status_kib(s.program_pid(), "VmRSS:") - rss_before);
    hwm_growth.push_back(status_kib(s.program_pid(), "VmHWM:") - hwm_before);
  }
  std::vector<double> rss(rss_growth.begin(), rss_growth.end()), hwm(hwm_growth.begin(), hwm_growth.end());
  std::printf("%d runs, %d later F2 each; F2 to the page of words drawn, in a pseudo-terminal\n", runs, later_per_run);
  std::printf("%-44s %8.2f ms median %8.2f ms worst   target <= 150 ms\n", "first F2 (word list read, query, page)",
              percentile(first, 0.5), percentile(first, 1.0));
  std::printf("%-44s %8.2f ms median %8.2f ms 95th %8.2f ms worst   target <= 10 ms\n", "later F2 (query, page)",
              percentile(later, 0.5), percentile(later, 0.95), percentile(later, 1.0));
  std::printf("%-44s %+8.0f KiB median %+8.0f KiB worst   target <= 8 MiB\n", "resident set after the F2s (VmRSS)",
              percentile(rss, 0.5), percentile(rss, 1.0));
  std::printf("%-44s %+8.0f KiB median %+8.0f KiB worst   target <= 8 MiB\n", "peak resident set (VmHWM)", percentile(hwm, 0.5),
              percentile(hwm, 1.0));
  return 0;
}
