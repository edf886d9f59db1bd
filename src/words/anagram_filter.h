// What the puzzle-maker asks of every whole anagram beyond its letters: words it must hold, words
// it may not, and its diagram of word lengths.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "words/word_list.h"

namespace words {

struct AnagramFilter {
  // In every anagram, each as many times as it is here: their letters come off the pool, and they
  // count in the anagram's score and number of words.
  std::vector<WordIndex> with;
  // In none (sorted, for a binary search).
  std::vector<WordIndex> without;
  // The diagram: exactly these word lengths, shown in this order; empty: any.
  std::vector<std::size_t> lengths;

  bool empty() const { return with.empty() && without.empty() && lengths.empty(); }
  bool excludes(WordIndex w) const { return std::binary_search(without.begin(), without.end(), w); }
};

// The diagram's lengths less those of the words given (longest first), for the words still to be
// found (none without a diagram); false when a given word's length is not in it.
inline bool lengths_left(const WordList& list, const AnagramFilter& filter, std::vector<std::size_t>& left) {
  left = filter.lengths;
  if (left.empty()) return true;
  for (WordIndex w : filter.with) {
    const auto at = std::find(left.begin(), left.end(), list.length(w));
    if (at == left.end()) return false;
    left.erase(at);
  }
  std::sort(left.begin(), left.end(), std::greater<>());
  return true;
}

// The words of an anagram put in the diagram's order; words of one length keep the order they
// came in. Words without a length of the diagram go at the end.
inline void in_diagram_order(const WordList& list, std::span<const std::size_t> lengths, std::vector<WordIndex>& words) {
  if (lengths.empty()) return;
  std::vector<WordIndex> out;
  std::vector<bool> used(words.size(), false);
  for (std::size_t len : lengths) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!used[i] && list.length(words[i]) == len) {
        used[i] = true;
        out.push_back(words[i]);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!used[i]) out.push_back(words[i]);
  words.swap(out);
}

}  // namespace words
