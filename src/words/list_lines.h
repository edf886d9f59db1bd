// The lines of a data file about a list's words, one word a line, matched to the list's words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace words {

// A data file's line: its word, and what the file says of it.
template <class T>
struct WordLine {
  std::string_view word;
  T data;
};

// Calls found(w, data) for each word w of list that lines hold (a word given twice: its first
// line). The list runs longest first and alphabetically within a length: the lines are put in
// that order (by length in one counting pass, keeping the file's order, which is alphabetical in
// the program's own files; sorted within a length only when it is not), and then each word is
// one step of a merge of the two.
template <class T, class Found>
void match_word_lines(const WordList& list, const std::vector<WordLine<T>>& lines, Found found) {
  std::size_t longest = 0;
  for (const WordLine<T>& line : lines) longest = std::max(longest, line.word.size());
  std::vector<std::size_t> first(longest + 2, 0);  // lines longer than L come before first[L]
  for (const WordLine<T>& line : lines) ++first[line.word.size()];
  for (std::size_t len = longest, sum = 0; len + 1 > 0; --len) {
    const std::size_t here = first[len];
    first[len] = sum;
    sum += here;
  }
  std::vector<const WordLine<T>*> sorted(lines.size());
  std::vector<std::size_t> next(first);
  for (const WordLine<T>& line : lines) sorted[next[line.word.size()]++] = &line;
  const auto by_word = [](const WordLine<T>* a, const WordLine<T>* b) { return a->word < b->word; };
  for (std::size_t len = 0; len <= longest; ++len) {
    const auto from = sorted.begin() + static_cast<std::ptrdiff_t>(first[len]);
    const auto to = sorted.begin() + static_cast<std::ptrdiff_t>(next[len]);
    if (!std::is_sorted(from, to, by_word)) std::stable_sort(from, to, by_word);
  }
  const auto before = [](const WordLine<T>& line, std::string_view word) {
    return line.word.size() != word.size() ? line.word.size() > word.size() : line.word < word;
  };
  std::size_t at = 0;
  for (WordIndex w = 0; w < list.size(); ++w) {
    const std::string_view word = list.word(w);
    while (at < sorted.size() && before(*sorted[at], word)) ++at;
    if (at < sorted.size() && sorted[at]->word == word) found(w, sorted[at]->data);
  }
}

}  // namespace words
