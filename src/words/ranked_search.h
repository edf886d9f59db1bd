// Whole anagrams best first: every completion of a pool in order of its score, found in bands of
// rising cost so that the first ones come at once and none is held but the band's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "words/anagram_filter.h"
#include "words/anagram_search.h"
#include "words/letter_pack.h"
#include "words/ranking.h"

namespace words {

// The order in which whole anagrams come.
enum class Order {
  Best,   // by score, best first; equal scores by their words in list order
  Words,  // fewest words first, then by the words in list order
};

// The search for one pool, prepared once: the words that fit it, their costs, and the classes of
// words with the same letters.
//
// How it stays exact: a completion costs at least the sum of its words' costs less the cap on
// what grammar takes off. A pass walks every completion whose bound is within a
// ceiling, the walk cut wherever what is chosen plus the least the letters left can cost is above
// it; of those, the ones whose real cost is within the ceiling are final, since nothing left
// unwalked can cost less. They go out sorted, and the next pass raises the ceiling. A pass keeps
// at most a band of them: with more, it hands out the band's best and the next pass starts after
// the last one handed out.
class RankedSearch {
 public:
  // With a filter, only the completions of pool that hold its words, none of its left-out ones
  // and its diagram's lengths; scored whole, its words among them.
  RankedSearch(const WordList& list, const WordScores& scores, std::string_view pool,
               const AnagramLimits& limits, std::string_view question, RankWeights weights = {},
               const AnagramFilter& filter = {}, const std::vector<bool>* related = nullptr);
  ~RankedSearch();
  RankedSearch(const RankedSearch&) = delete;
  RankedSearch& operator=(const RankedSearch&) = delete;

  // Hands the completions to sink best first, each in its best word order, until limit of them
  // (0: all) or until the sink stops the search, keeping at most band of them at once. True
  // unless the sink stopped it.
  bool run(AnagramSink& sink, std::size_t limit = 0, std::size_t band = kBand) const;

  // A completion with its cost: its words in list order (the tie's rule) and in its best order.
  struct Completion {
    std::int32_t cost;
    std::vector<WordIndex> sorted;
    std::vector<WordIndex> shown;
  };
  struct Pass;
  // Where a search handed out piece by piece stands: several searches can then be merged by cost.
  class Cursor {
   public:
    explicit Cursor(const RankedSearch& search);
    ~Cursor();
    bool done() const { return done_; }

   private:
    friend class RankedSearch;
    std::unique_ptr<Pass> pass_;
    std::int64_t step_ = 0;
    bool done_ = false;
  };
  // The next completions in order, at most keep of them (fewer, maybe none, when a pass has no
  // more within its ceiling), into out; whole: the whole list is wanted, so the ceiling may rise
  // faster. False when the sink's go_on stopped it.
  bool next(Cursor& cursor, AnagramSink& sink, std::size_t keep, bool whole, std::vector<Completion>& out) const;

  const Scorer& scorer() const { return scorer_; }
  std::size_t letters() const { return letters_; }

  // Completions a pass keeps at most.
  static constexpr std::size_t kBand = 1 << 17;

 private:
  template <int N>
  friend class RankedRun;
  bool run_pass(Pass& pass) const;
  std::int32_t bonus_cap(std::size_t found_words) const { return scorer_.bonus_cap(found_words + with_.size()); }

  const WordList& list_;
  Scorer scorer_;
  std::size_t min_length_;
  std::size_t letters_ = 0;
  std::size_t fewest_ = 1, most_ = 0;
  int units_ = 1;
  std::vector<std::uint64_t> pool_, guards_, to_guard_;
  // The candidates, longest first, then cheapest, then in list order: the words of a class come
  // cheapest first.
  std::vector<WordIndex> word_of_;
  std::vector<std::uint8_t> length_of_;
  std::vector<std::int32_t> cost_of_;
  std::vector<std::int32_t> rate_of_;  // that per letter, in 256ths, rounded down
  std::vector<std::int64_t> least_of_;  // the least its letters cost by each letter's cheapest rate
  std::int64_t pool_least_ = 0;         // that for the pool
  // The least any word costs beyond (i + 1) quarters of its letters' least, for i = 0, 1, 2.
  std::array<std::int64_t, 3> share_{};
  std::vector<std::uint64_t> packed_, present_;
  packing::LetterClasses classes_;  // the candidates by their letters, each class's cheapest first
  // The filter's words, in list order, and their cost; the lengths each level's word must have
  // (longest first; empty: any).
  std::vector<WordIndex> with_;
  std::int64_t with_cost_ = 0;
  std::vector<std::uint8_t> level_length_;
  bool none_ = false;       // no completion can pass the filter
  bool only_with_ = false;  // the filter's words take every letter: they are the one completion
};

// Every completion of pool in the order asked, handed to sink (at most limit of them, 0: all).
// Best first needs the list's scores and the question, whose own words are worth less.
bool ranked_anagrams(const WordList& list, const WordScores& scores, std::string_view pool,
                     const AnagramLimits& limits, std::string_view question, AnagramSink& sink,
                     std::size_t limit = 0);

}  // namespace words
