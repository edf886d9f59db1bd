// Whole anagrams: every multiset of dictionary words whose letters together are exactly a pool's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "words/letter_pack.h"
#include "words/word_list.h"

namespace words {

struct AnagramLimits {
  std::size_t max_words = 0;   // the most words a completion may have; 0: as many as the letters allow
  std::size_t min_length = 1;  // the shortest word allowed
  Names names = Names::Included;
};

// What a search hands its completions to.
class AnagramSink {
 public:
  virtual ~AnagramSink() = default;
  // One completion, its words in list order (longest first, then alphabetical); false stops the
  // search.
  virtual bool found(std::span<const WordIndex> words) = 0;
  // Asked every few thousand steps, so that a long stretch with nothing found can still be
  // stopped at once; false stops the search.
  virtual bool go_on() { return true; }
};

// The buffers of one thread's walks of one search, kept from one walk to the next: a search split
// by first word makes many short walks, which then allocate nothing and share the first level's
// list. A scratch serves one search only.
class AnagramScratch {
 public:
  AnagramScratch();
  ~AnagramScratch();
  AnagramScratch(const AnagramScratch&) = delete;
  AnagramScratch& operator=(const AnagramScratch&) = delete;

 private:
  friend class AnagramSearch;
  template <int N>
  friend class AnagramRun;
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;
};

// The search for one pool, prepared once: the words that fit it, grouped by their letters, and
// the pool's letter counts packed into machine words so that a fit is a subtraction. The order of
// the completions: fewest words first; within a number of words, by the first word in list order
// (longest first, then alphabetical), then by the second, and so on. A completion's own words are
// in list order too, so each multiset comes once. Every const member may run on several threads
// at once.
class AnagramSearch {
 public:
  // The letters of pool count with their multiplicity; blanks and anything that is not a letter
  // are ignored, a-z count as A-Z.
  AnagramSearch(const WordList& list, std::string_view pool, const AnagramLimits& limits);
  ~AnagramSearch();
  AnagramSearch(const AnagramSearch&) = delete;
  AnagramSearch& operator=(const AnagramSearch&) = delete;

  std::size_t letters() const { return letters_; }
  // The numbers of words a completion can have, from fewest to most; none when fewest > most.
  std::size_t fewest_words() const { return fewest_; }
  std::size_t most_words() const { return most_; }
  // The words that may come first, in list order: the work splits by them.
  std::size_t first_words() const { return word_of_.size(); }

  // The completions of exactly k words, in order; with only_first, just those whose first word is
  // the candidate at that place (below first_words()), on a scratch of the calling thread's own.
  // False when the sink stopped the search.
  bool run(std::size_t k, AnagramSink& sink) const;
  bool run(std::size_t k, std::size_t only_first, AnagramSink& sink, AnagramScratch& scratch) const;

 private:
  template <int N>
  friend class AnagramRun;
  bool run_from(std::size_t k, std::size_t from, std::size_t to, AnagramSink& sink,
                AnagramScratch& scratch) const;

  const WordList& list_;
  std::size_t min_length_;
  std::size_t letters_ = 0;
  std::size_t fewest_ = 1, most_ = 0;
  int units_ = 1;                        // machine words a packed count takes: 1, 2 or 4
  std::vector<std::uint64_t> pool_;      // the pool's counts, packed
  std::vector<std::uint64_t> guards_;    // the top bit of every letter's field
  std::vector<std::uint64_t> to_guard_;  // carries a field that is not 0 into its guard bit
  // The candidates, in list order.
  std::vector<WordIndex> word_of_;
  std::vector<std::uint8_t> length_of_;
  std::vector<std::uint64_t> packed_;   // units_ words for each
  std::vector<std::uint64_t> present_;  // the guard bits of the letters each holds, units_ words
  // The classes: the candidates of one multiset of letters, in list order.
  packing::LetterClasses classes_;
};

// Every completion of pool, in the order above, handed to sink. True when the search ran to its
// end, false when the sink stopped it.
bool whole_anagrams(const WordList& list, std::string_view pool, const AnagramLimits& limits,
                    AnagramSink& sink);

}  // namespace words
