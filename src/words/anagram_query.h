// The puzzle-maker's questions on the command line: whole anagrams with words that must and must
// not appear, a diagram of word lengths, letters taken away, added or changed, or only their
// number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "words/anagram_filter.h"
#include "words/anagram_print.h"

namespace words {

// The letters of one near-anagram of the phrase, and what its lines start with: the letters that
// stand for the `?` of --drop and --add ("E: ", "X>Y: " for both), nothing without a `?`.
struct Variant {
  std::string pool;
  std::string label;
};

// The pools asked for: the phrase's letters (capitals A-Z) less drop's and with add's, each `?`
// of them any one letter (each multiset of letters once, in alphabetical order; a letter both
// taken and added by `?` is no change and is left out). With change, one `?` each. An empty
// answer with why in error when a letter of drop is not in the phrase.
std::vector<Variant> variants_of(std::string_view letters, std::string_view drop, std::string_view add, bool change,
                                 std::string& error);

struct Query {
  PrintOptions print;
  AnagramFilter filter;
  std::vector<Variant> variants;  // at least one
};

// Writes the anagrams of every variant that pass the filter, one a line, each after its variant's
// label: best first over all of them (equal scores in the order of the variants), or by words,
// variant after variant, each as the search orders its lines. The diagram's lengths come in its
// order. False when write failed.
bool print_query(const WordList& list, const Query& query, const TextWriter& write);

// The number of lines print_query would write (without its cap on lines), kMostCounted when that
// many or more.
std::uint64_t count_query(const WordList& list, const Query& query);

}  // namespace words
