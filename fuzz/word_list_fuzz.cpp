// Fuzzes the word list reader: any bytes as a list file give exactly the words its lines hold, in
// order, and the answers for any residue and prefix keep to the fitting rule.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The words of the text line by line through normal_word, the reader's own rule for one line.
std::set<std::string> words_by_line(std::string_view text, bool cut) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::set<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos && cut) break;
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (auto w = words::normal_word(text.substr(at, stop - at))) out.insert(*w);
    at = stop + 1;
  }
  return out;
}

void check_list(std::string_view text, bool cut, std::string_view residue, std::string_view prefix) {
  const words::WordList list(std::string(text), cut);
  std::set<std::string> seen;
  for (words::WordIndex i = 0; i < list.size(); ++i) {
    const std::string_view w = list.word(i);
    require(!w.empty() && w.size() <= words::kMaxLineBytes);
    require(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    if (i > 0) {
      // Longest first, then alphabetical, and no word twice.
      const std::string_view before = list.word(i - 1);
      require(before.size() > w.size() || (before.size() == w.size() && before < w));
    }
    seen.insert(std::string(w));
  }
  require(seen == words_by_line(text, cut));

  const std::vector<words::WordIndex> hits = list.fitting(residue);
  std::size_t k = 0;
  for (words::WordIndex i = 0; i < list.size(); ++i) {
    if (!words::fits(list.word(i), residue)) continue;
    require(k < hits.size() && hits[k] == i);
    ++k;
  }
  require(k == hits.size());

  const std::vector<words::WordIndex> narrowed = list.with_prefix(hits, prefix);
  std::string folded(prefix);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::size_t n = 0;
  for (words::WordIndex h : hits) {
    if (!list.word(h).starts_with(folded)) continue;
    require(n < narrowed.size() && narrowed[n] == h);
    ++n;
  }
  require(n == narrowed.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte splits off a residue from the end of the input, the second a prefix from it.
  const std::string_view all(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t residue_size = std::min<std::size_t>(data[0] % 64, all.size());
  const std::string_view text = all.substr(0, all.size() - residue_size);
  const std::string_view residue = all.substr(all.size() - residue_size);
  const std::string_view prefix = residue.substr(0, std::min<std::size_t>(data[1] % 4, residue.size()));
  check_list(text, false, residue, prefix);
  check_list(text, true, residue, prefix);
  return 0;
}
