// The word list for word hints: time to load and answer the first query, later queries, memory.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_file.h"
#include "words/word_source.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when missing.
long status_kib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  }
  return -1;
}

// The processor time this thread has had, in ms: a query's wall time less its waits for the
// processor, which other jobs on a shared machine lengthen.
double cpu_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Residues as the workbench holds them: the letters of a phrase of random list words, 4 to 120
// letters long, with some of them blanked where the anagram has used them.
std::vector<std::string> make_residues(const words::WordList& list, int count) {
  std::mt19937 rng(20260321);
  std::vector<std::string> out;
  for (int n = 0; n < count; ++n) {
    const std::size_t target = std::uniform_int_distribution<std::size_t>(4, 120)(rng);
    std::string letters;
    while (letters.size() < target) {
      const auto w = list.word(
          static_cast<words::WordIndex>(std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)));
      letters.append(w.substr(0, target - letters.size()));
    }
    std::shuffle(letters.begin(), letters.end(), rng);
    for (char& c : letters) {
      if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) c = ' ';
    }
    out.push_back(letters);
  }
  // The widest residues: 120 letters that hold nearly every word.
  std::string all;
  for (int i = 0; i < 120; ++i) all += static_cast<char>('A' + i % 26);
  out.push_back(all);
  out.push_back(
      "EEEEEEEEEAAAAAAAAAIIIIIIIIOOOOOOOOORRRRRRRNNNNNNNTTTTTTTLLLLLLSSSSSSCCCCCDDDDPPPMMMUUUUGGVVZZBBFFHQ");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments: the number of residues (1000), then a list file (else the program's own choice).
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const long rss0 = status_kib("VmRSS");
  const long hwm0 = status_kib("VmHWM");

  const auto t0 = Clock::now();
  words::Loaded loaded;
  if (argc > 2) {
    const std::vector<std::string> one{argv[2]};
    loaded = words::load_first(one);
  } else {
    loaded = words::load_words();
  }
  const double load_ms = ms_since(t0);
  if (loaded.problem) {
    std::fprintf(stderr, "no word list: %s (problem %d)\n", loaded.path.c_str(),
                 static_cast<int>(*loaded.problem));
    return 1;
  }
  const words::WordList& list = loaded.list;
  const auto t1 = Clock::now();
  const std::vector<words::WordIndex> first = list.fitting("ROTALETTERINO ANAGRAMMI");
  const double first_ms = ms_since(t1);
  const double first_f2_ms = ms_since(t0);
  const long rss1 = status_kib("VmRSS");

  const std::vector<std::string> residues = make_residues(list, count);
  std::vector<double> query_ms, query_cpu_ms, prefix_ms;
  std::size_t hits_total = 0, hits_most = 0;
  for (const std::string& r : residues) {
    const double c0 = cpu_ms();
    const auto q0 = Clock::now();
    const std::vector<words::WordIndex> hits = list.fitting(r);
    query_ms.push_back(ms_since(q0));
    query_cpu_ms.push_back(cpu_ms() - c0);
    hits_total += hits.size();
    hits_most = std::max(hits_most, hits.size());
    if (hits.empty()) continue;
    // Two letters typed on the page, each one a filter of the answer before it.
    const std::string_view w = list.word(hits[hits.size() / 2]);
    const auto p0 = Clock::now();
    const std::vector<words::WordIndex> one = list.with_prefix(hits, w.substr(0, 1));
    prefix_ms.push_back(ms_since(p0));
    const auto p1 = Clock::now();
    const std::vector<words::WordIndex> two = list.with_prefix(one, w.substr(0, 2));
    prefix_ms.push_back(ms_since(p1));
  }
  const long rss2 = status_kib("VmRSS");
  const long hwm2 = status_kib("VmHWM");

  // Loads again, with the process warm, for the spread of the load alone; then the read and the
  // build apart.
  std::vector<double> reload_ms, read_ms, build_ms;
  for (int i = 0; i < 10; ++i) {
    const auto r0 = Clock::now();
    words::Loaded again =
        argc > 2 ? words::load_first(std::vector<std::string>{argv[2]}) : words::load_words();
    reload_ms.push_back(ms_since(r0));
  }
  for (int i = 0; i < 10; ++i) {
    const auto r0 = Clock::now();
    platform::TextFile file = platform::read_text_file(loaded.path, words::kReadCap);
    read_ms.push_back(ms_since(r0));
    const auto b0 = Clock::now();
    const words::WordList again(std::move(file.bytes), file.cut);
    build_ms.push_back(ms_since(b0));
  }

  std::printf("list: %s%s, %zu words\n", loaded.path.c_str(), loaded.cut ? " (cut at the cap)" : "",
              list.size());
  std::printf(
      "load (read and build), first in the process: %.2f ms; 10 more, median %.2f ms, worst %.2f ms\n",
      load_ms, median(reload_ms), *std::max_element(reload_ms.begin(), reload_ms.end()));
  std::printf("of which the read, median %.2f ms, and the build (normalise, sort, merge), median %.2f ms\n",
              median(read_ms), median(build_ms));
  std::printf("first query: %.3f ms (%zu words); first F2 (load and query): %.2f ms\n", first_ms,
              first.size(), first_f2_ms);
  std::vector<double> sorted = query_ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "later queries over %zu residues: median %.3f ms, 99th pct %.3f ms, worst %.3f ms (processor time: "
      "worst %.3f ms)\n",
      residues.size(), median(query_ms), sorted[sorted.size() * 99 / 100], sorted.back(),
      *std::max_element(query_cpu_ms.begin(), query_cpu_ms.end()));
  std::printf("words per answer: mean %.0f, most %zu\n",
              static_cast<double>(hits_total) / static_cast<double>(residues.size()), hits_most);
  if (!prefix_ms.empty()) {
    std::printf("prefix filter (1 and 2 letters): median %.3f ms, worst %.3f ms\n", median(prefix_ms),
                *std::max_element(prefix_ms.begin(), prefix_ms.end()));
  }
  std::printf(
      "resident set: %ld KiB before, +%ld KiB after the first query, +%ld KiB after every query; peak +%ld "
      "KiB\n",
      rss0, rss1 - rss0, rss2 - rss0, hwm2 - hwm0);
  return 0;
}
