// Whole anagrams as lines of text, written in the search's order by as many threads as pay.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "words/anagram_search.h"

namespace words {

// Takes a piece of the output; false when it could not be written, which ends the work.
using TextWriter = std::function<bool(std::string_view)>;

struct PrintOptions {
  AnagramLimits limits;
  std::size_t max_lines = 0;  // stop after this many lines; 0: every one
  unsigned threads = 1;       // the search's threads, the caller's among them
};

// Writes every whole anagram of pool, one a line: its words in capitals separated by one blank,
// fewest words first, in the search's order whatever the number of threads. The work splits by
// first word; pieces are written in order as they are done. Returns false when write failed.
bool print_anagrams(const WordList& list, std::string_view pool, const PrintOptions& options,
                    const TextWriter& write);

}  // namespace words
