// Whole anagrams as lines of text, written in the search's order by as many threads as pay.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "words/anagram_search.h"
#include "words/ranked_search.h"

namespace words {

// Takes a piece of the output; false when it could not be written, which ends the work.
using TextWriter = std::function<bool(std::string_view)>;

struct PrintOptions {
  AnagramLimits limits;
  Order order = Order::Best;
  const WordScores* scores = nullptr;  // best first: the list's ranking data (none: all words alike)
  std::string question;                // best first: the phrase asked for, whose words are worth less
  const std::vector<bool>* related = nullptr;  // best first: the words related to it, worth more
  std::size_t max_lines = 0;  // stop after this many lines; 0: every one
  unsigned threads = 1;       // the search's threads, the caller's among them
};

// Writes every whole anagram of pool, one a line: its words in capitals separated by one blank,
// in the order asked. Best first, each in its best word order, as the ranked search finds them;
// by words, fewest words first in the search's order whatever the number of threads (the work
// splits by first word; pieces are written in order as they are done). Returns false when write
// failed.
bool print_anagrams(const WordList& list, std::string_view pool, const PrintOptions& options,
                    const TextWriter& write);

}  // namespace words
