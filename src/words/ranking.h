// How well an anagram reads as Italian: each word's cost from how common it is, a bonus for
// neighbours whose grammar agrees, the question's own words worth less; and the best word order.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace words {

// What a word may be, as bits of a mask (several when a form has several readings). The four
// bits of a gender-and-number field: masculine singular, feminine singular, masculine plural,
// feminine plural.
namespace tag {
inline constexpr int kArticle = 0;            // field: il, la, gli, una
inline constexpr int kNoun = 4;               // field
inline constexpr int kAdjective = 8;          // field, past participles too
inline constexpr int kPrepositionArticle = 12;  // field: della, nel, agli
inline constexpr std::uint32_t kPreposition = 1u << 16;
inline constexpr std::uint32_t kConjunction = 1u << 17;  // e, o, ma
inline constexpr std::uint32_t kSubordinate = 1u << 18;  // che, se, chi
inline constexpr std::uint32_t kVerb = 1u << 19;
inline constexpr std::uint32_t kInfinitive = 1u << 20;  // and gerunds
inline constexpr std::uint32_t kAdverb = 1u << 21;
inline constexpr std::uint32_t kPronoun = 1u << 22;
inline constexpr std::uint32_t kNumeral = 1u << 23;
inline constexpr int kDeterminer = 24;  // field: questo, mio, ogni
inline constexpr std::uint32_t kOther = 1u << 28;
inline constexpr std::uint32_t kProperNoun = 1u << 29;
// The gender-and-number field at shift in mask.
constexpr std::uint32_t field(std::uint32_t mask, int shift) { return (mask >> shift) & 0xFu; }
// The readings of the grammar's neighbours: each bit above, and these three.
inline constexpr int kNoReading = 30;  // a word no analyser reads
inline constexpr int kStart = 31;      // before the first word
inline constexpr int kEnd = 32;        // after the last
inline constexpr int kReadings = 33;
}  // namespace tag

// One word's data: its cost in hundredths of a bit (-100 log2 of how often it is written) and its
// readings.
struct WordRank {
  std::uint32_t cost = 0;
  std::uint32_t tags = 0;
  std::uint32_t kind = 0;  // which of the list's distinct tags these are (WordScores::kinds)
};

// The ranking data of a list: for every word of the list, its cost and readings; words the data
// does not hold cost a rare word's and have no reading.
struct WordScores {
  std::vector<WordRank> of;  // by WordIndex; empty: no data, every word alike
  std::uint32_t unknown_cost = 2400;
  // How much likelier, in hundredths of a bit, reading `to` follows reading `from` in running text
  // than by chance, at from * tag::kReadings + to; empty when the file has no grammar lines.
  std::vector<std::int32_t> follows;
  // The distinct tags of the list's words, and for each pair of them, each first and each last,
  // the shortfall of how they follow (see Scorer): worked out once, read for every neighbour.
  // Empty without grammar lines, or with too many distinct tags to pair them all.
  std::vector<std::uint32_t> kinds;
  std::vector<std::int32_t> kind_pairs;  // at from * kinds.size() + to
  std::vector<std::int32_t> kind_first, kind_last;
  bool empty() const { return of.empty(); }
  WordRank at(WordIndex w) const { return of.empty() ? WordRank{unknown_cost, 0, 0} : of[w]; }
};

// The first line of a ranking file.
inline constexpr std::string_view kRankHeader = "# rotaletterino rank 1";

// The scores of list's words from the text of a ranking file (lines "WORD<TAB>COST<TAB>TAGS",
// TAGS in hexadecimal, and grammar lines "+<TAB>FROM<TAB>TO<TAB>PMI"); empty scores when the text
// is not one.
WordScores read_scores(const WordList& list, std::string_view rank_text);

// The weights of the score, in hundredths of a bit. They are the model's, one for each kind of
// thing, the same for every word.
struct RankWeights {
  std::int32_t per_word = 150;       // every word more, beyond its own cost
  std::int32_t question_word = 10000;  // a word the question holds
  std::int32_t agree = 1000;         // article or preposition with article, then noun agreeing
  std::int32_t agree_adjective = 700;  // noun then adjective agreeing; article then adjective
  std::int32_t adjective_noun = 400;  // adjective then noun agreeing
  std::int32_t preposition = 500;     // preposition then article or noun; noun then preposition
  std::int32_t conjunction = 700;     // noun or adjective then conjunction, and after it
  std::int32_t verb = 400;            // noun then verb, verb then what may follow it
  std::int32_t dangling = -500;       // an article with no noun or adjective after it
  // Grammar orders words; it does not make up for rare ones: a completion's bonuses count up to
  // this much, so that a search can tell early how little a completion may still cost.
  std::int32_t bonus_cap = 3000;
  // A rare word costs more than its rarity: past this cost, each hundredth of a bit more counts
  // rare_slope percent more, since the words of a phrase people know are common ones.
  std::int32_t rare_above = 1600;
  std::int32_t rare_slope = 50;
  // A word related in meaning to the question's, when asked for: this percent of its rarity
  // counts, as if it were that much commoner.
  std::int32_t related_share = 50;
};

// The words of a question in capitals, one for each run of letters, sorted; an accented vowel of
// UTF-8 comes plain, as in a list.
std::vector<std::string> question_words(std::string_view question);

// Scores anagrams of one question: a completion's cost is the sum of its words' costs (each with
// the weight of a word, and of a question's word when the question holds it) less the best sum of
// the bonuses of its neighbours over every order of its words, up to a cap. Neighbours whose
// readings follow each other less often than by chance in running text (the ranking file's
// grammar lines) cost that much more, and so do a first and a last word that seldom begin or end
// a sentence. Lower is better.
class Scorer {
 public:
  // related, when given (by WordIndex, see related_words), marks the words related in meaning to
  // the question's: they count as commoner.
  Scorer(const WordList& list, const WordScores& scores, std::string_view question,
         RankWeights weights = {}, const std::vector<bool>* related = nullptr);

  // The part of a word's cost that does not depend on its neighbours.
  std::int32_t word_cost(WordIndex w) const;
  // The most a pair of neighbours can take off.
  std::int32_t best_pair() const { return best_pair_; }
  // The bonus of b right after a (negative for a pair that does not go together).
  std::int32_t pair(WordIndex a, WordIndex b) const;
  // What a completion's first word, and its last, add to its bonuses (never more than nothing).
  std::int32_t first(WordIndex w) const;
  std::int32_t last(WordIndex w) const;
  // The most the neighbours of a completion of `words` words can take off its cost.
  std::int32_t bonus_cap(std::size_t words) const {
    const std::int64_t pairs = words == 0 ? 0 : static_cast<std::int64_t>(words - 1) * best_pair_;
    return static_cast<std::int32_t>(std::min<std::int64_t>(w_.bonus_cap, pairs));
  }
  // The completion's cost, its words put in their best order in place (ties: the order given
  // comes first). Up to kExactOrder words every order is tried; longer ones are ordered greedily.
  std::int32_t score(std::span<WordIndex> words) const;

  static constexpr std::size_t kExactOrder = 7;

 private:
  const WordList& list_;
  const WordScores& scores_;
  RankWeights w_;
  std::vector<std::string> question_;  // the question's words, capitals, sorted
  const std::vector<bool>* related_ = nullptr;
  std::int32_t best_pair_ = 0;
};

}  // namespace words
