// Helpers for the word list's tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "words/anagram_search.h"
#include "words/word_list.h"

namespace testing_support {

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// The letters of text counted, a-z as A-Z.
inline std::array<int, 26> letter_counts(std::string_view text) {
  std::array<int, 26> c{};
  for (char ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') ++c[static_cast<std::size_t>(ch - 'A')];
  }
  return c;
}

// The brute-force reference of whole anagrams: every multiset of words whose letters are the
// pool's, by trying every word at every step, each handed to found with its words in list order,
// in the order the tries meet them.
template <class Found>
void every_completion(const words::WordList& list, std::string_view pool, const words::AnagramLimits& limits,
                      Found found) {
  std::vector<words::WordIndex> chosen;
  std::array<int, 26> left = letter_counts(pool);
  const auto walk = [&](auto& self, words::WordIndex from) -> void {
    if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; })) {
      if (!chosen.empty()) found(chosen);
      return;
    }
    if (limits.max_words != 0 && chosen.size() == limits.max_words) return;
    for (words::WordIndex w = from; w < list.size(); ++w) {
      if (list.length(w) < limits.min_length) continue;
      if (limits.names == words::Names::LeftOut && list.is_name(w)) continue;
      const std::array<int, 26> need = letter_counts(list.word(w));
      bool fits = true;
      for (std::size_t c = 0; c < 26; ++c) fits &= need[c] <= left[c];
      if (!fits) continue;
      for (std::size_t c = 0; c < 26; ++c) left[c] -= need[c];
      chosen.push_back(w);
      self(self, w);
      chosen.pop_back();
      for (std::size_t c = 0; c < 26; ++c) left[c] += need[c];
    }
  };
  walk(walk, 0);
}

// Every word of the list, in its order.
inline std::vector<std::string> all_words(const words::WordList& list) {
  std::vector<std::string> out;
  for (words::WordIndex i = 0; i < list.size(); ++i) out.emplace_back(list.word(i));
  return out;
}

// Up to n distinct random words of one to five of letters, in the order drawn: small lists on
// which a search and its brute-force reference can be compared.
template <class Rng>
std::vector<std::string> random_words(Rng& rng, int n, std::string_view letters = "AEILNORST") {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    std::string w;
    const int len = 1 + static_cast<int>(rng() % 5);
    for (int j = 0; j < len; ++j) w += letters[rng() % letters.size()];
    if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  }
  return out;
}

}  // namespace testing_support
