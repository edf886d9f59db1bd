// The ranking file read into a list's scores, and the score of a completion with its best order.
#include "words/ranking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>

#include "words/list_lines.h"

namespace words {

namespace {

// Reads the text of a ranking file into word costs and grammar tables, then uses them to price a
// set of words and to order it well. read_scores parses the lines, spreads their data over the
// list and has pair_kinds work out the penalties for unlikely neighbours once per pair of distinct
// tags. A Scorer refers to the list and the scores without copying them, so both must outlive it.
// score sums the word costs, fills a table of bonuses for the ordered pairs, looks for the order
// with the highest sum and takes that sum, capped, off the cost.
constexpr std::uint32_t kFields = 0xFu << tag::kArticle | 0xFu << tag::kPrepositionArticle;
// Stand-ins for the tags of the places before the first word and after the last: masks no word
// has (bits 30 and 31 are no tag's).
constexpr std::uint32_t kStartMask = 1u << 30;
constexpr std::uint32_t kEndMask = 1u << 31;

// Only an article (or a preposition with its article): it wants a noun or an adjective after it.
bool only_article(std::uint32_t t) {
  // One reading outside the two article fields makes this false, and so does an empty mask.
  // Determiners do not count as articles here.
  return (t & kFields) != 0 && (t & ~kFields) == 0;
}

// Each rule whose readings match offers its weight and the largest one counts; they are not added
// up. Agreement is an AND of two four-bit fields: article 0x1 before noun 0x10 gives 1 & 1, so
// agree (1000), while before noun 0x20 it gives 1 & 2 = 0, no rule holds, and the lone article
// gets dangling (-500).
std::int32_t pair_bonus(std::uint32_t a, std::uint32_t b, const RankWeights& w) {
  using namespace tag;
  const std::uint32_t article_a = field(a, kArticle) | field(a, kPrepositionArticle);
  const std::uint32_t noun_a = field(a, kNoun), adjective_a = field(a, kAdjective);
  const std::uint32_t noun_b = field(b, kNoun), adjective_b = field(b, kAdjective);
  const std::uint32_t article_b = field(b, kArticle) | field(b, kDeterminer);
  // The lowest value stands for "no rule matched", so that a matching rule whose weight is zero or
  // negative still counts as a match.
  std::int32_t best = std::numeric_limits<std::int32_t>::min();
  const auto take = [&best](bool when, std::int32_t bonus) {
    if (when) best = std::max(best, bonus);
  };
  take((article_a & noun_b) != 0, w.agree);
  take((article_a & adjective_b) != 0, w.agree_adjective);
  take((field(a, kDeterminer) & (noun_b | adjective_b)) != 0, w.agree_adjective);
  take((noun_a & adjective_b) != 0, w.agree_adjective);
  take((adjective_a & noun_b) != 0, w.adjective_noun);
  take((a & kPreposition) != 0 &&
           (article_b != 0 || noun_b != 0 || (b & (kInfinitive | kProperNoun | kNumeral)) != 0),
       w.preposition);
  take((noun_a != 0 || adjective_a != 0 || (a & (kVerb | kInfinitive)) != 0) &&
           ((b & kPreposition) != 0 || field(b, kPrepositionArticle) != 0),
       w.preposition);
  take((noun_a != 0 || adjective_a != 0 || (a & kProperNoun) != 0) && (b & kConjunction) != 0,
       w.conjunction);
  take((a & kConjunction) != 0 &&
           (article_b != 0 || noun_b != 0 || adjective_b != 0 || (b & kProperNoun) != 0),
       w.conjunction);
  take((noun_a != 0 || (a & (kPronoun | kProperNoun | kSubordinate)) != 0) && (b & kVerb) != 0,
       w.verb);
  take((a & kVerb) != 0 && (article_b != 0 || field(b, kPrepositionArticle) != 0 || adjective_b != 0 ||
                            (b & (kAdverb | kPreposition | kInfinitive)) != 0),
       w.verb);
  if (best != std::numeric_limits<std::int32_t>::min()) return best;
  return only_article(a) ? w.dangling : 0;
}

}  // namespace

std::vector<std::string> question_words(std::string_view question) {
  std::vector<std::string> out;
  std::string word;
  const auto end_word = [&] {
    if (!word.empty()) out.push_back(std::move(word));
    // A moved-from string has no specified content, so it must be cleared before the next word is
    // gathered.
    word.clear();
  };
  for (std::size_t i = 0; i < question.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(question[i]);
    if (c >= 'a' && c <= 'z') {
      word += static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      word += static_cast<char>(c);
    } else if (c == 0xC3 && i + 1 < question.size()) {
      // 0xC3 opens a two-byte UTF-8 character. Its bytes are passed on twice and only the first
      // letter of the result is kept; with no result the character is dropped and the word goes
      // on. Other bytes outside ASCII end the word.
      const std::string two(question.substr(i, 2));
      if (std::optional<std::string> plain = normal_word(two + two)) word += plain->front();
      ++i;
    } else {
      end_word();
    }
  }
  end_word();
  // word_cost looks words up by binary search, which needs this order. Repeated words stay, which
  // does the search no harm.
  std::sort(out.begin(), out.end());
  return out;
}


namespace {

using RankLine = WordLine<WordRank>;

// The grammar line "+<TAB>FROM<TAB>TO<TAB>PMI" into follows; false when line is none.
bool grammar_line(std::string_view line, std::vector<std::int32_t>& follows) {
  if (!line.starts_with("+\t")) return false;
  int from = -1, to = -1;
  std::int32_t pmi = 0;
  const char* at = line.data() + 2;
  const char* end = line.data() + line.size();
  auto [after_from, e1] = std::from_chars(at, end, from);
  // A malformed grammar line still answers true, so the caller drops it instead of trying it as a
  // word line.
  if (e1 != std::errc{} || after_from == end || *after_from != '\t') return true;
  auto [after_to, e2] = std::from_chars(after_from + 1, end, to);
  if (e2 != std::errc{} || after_to == end || *after_to != '\t') return true;
  auto [after_pmi, e3] = std::from_chars(after_to + 1, end, pmi);
  if (e3 != std::errc{} || after_pmi != end || from < 0 || to < 0 || from >= tag::kReadings ||
      to >= tag::kReadings)
    return true;
  // The table is made at the first valid line, so an empty one means that there is no grammar
  // data. Pairs that no line names stay at 0, neither likely nor unlikely; a repeated pair takes
  // its last value.
  if (follows.empty()) follows.assign(tag::kReadings * tag::kReadings, 0);
  follows[static_cast<std::size_t>(from * tag::kReadings + to)] = pmi;
  return true;
}

// The word lines of a ranking file that parse, in the file's order; its grammar lines into follows.
std::vector<RankLine> rank_lines(std::string_view text, std::vector<std::int32_t>& follows) {
  std::vector<RankLine> lines;
  lines.reserve(text.size() / 16);
  // Starting from the first newline skips the header, and the size test keeps a final newline from
  // giving an empty last line.
  for (std::size_t at = text.find('\n'); at != std::string_view::npos && at + 1 < text.size();) {
    const std::size_t from = at + 1;
    at = text.find('\n', from);
    const std::string_view line = text.substr(from, at == std::string_view::npos ? text.size() - from : at - from);
    if (grammar_line(line, follows)) continue;
    const std::size_t tab1 = line.find('\t');
    // Without a first tab the second is missing too, so one test below covers both cases.
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    WordRank r;
    const char* cost_end = line.data() + tab2;
    const char* tags_end = line.data() + line.size();
    if (std::from_chars(line.data() + tab1 + 1, cost_end, r.cost).ptr != cost_end ||
        std::from_chars(cost_end + 1, tags_end, r.tags, 16).ptr != tags_end)
      continue;
    // shortfall turns bit numbers into rows and columns of the table, where 30 and 31 mean no
    // reading and the start.
    r.tags &= (1u << tag::kNoReading) - 1;  // bits 30 and 31 are no tag's
    lines.push_back({line.substr(0, tab1), r});
  }
  return lines;
}

// How readings a are followed by readings b by the grammar lines, if less often than by chance
// (else 0): a word's reading in place is not known, so it is given its best.
std::int32_t shortfall(const std::vector<std::int32_t>& follows, std::uint32_t a, std::uint32_t b) {
  if (follows.empty()) return 0;
  const auto readings = [](std::uint32_t mask, std::array<int, tag::kReadings>& out) {
    int n = 0;
    // Each round takes the lowest set bit and clears it: mask 0x80010 gives readings 4 and 19.
    for (; mask != 0; mask &= mask - 1) out[n++] = std::countr_zero(mask);
    if (n == 0) out[n++] = tag::kNoReading;
    return n;
  };
  std::array<int, tag::kReadings> from{}, to{};
  // The comma expression stores the one special reading and yields 1 as the count.
  const int n = a == kStartMask ? (from[0] = tag::kStart, 1) : readings(a, from);
  const int m = b == kEndMask ? (to[0] = tag::kEnd, 1) : readings(b, to);
  std::int32_t best = std::numeric_limits<std::int32_t>::min();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
      best = std::max(best, follows[static_cast<std::size_t>(from[i] * tag::kReadings + to[j])]);
  // Only a penalty comes out: pairs worth -300 and -80 give -80, but -300 and 120 give 0. Being
  // likelier than chance earns nothing, so bounds built on the pair weights still hold.
  return std::min(0, best);
}

// The list's distinct tags, and the shortfalls of every pair of them, first and last.
void pair_kinds(WordScores& scores) {
  constexpr std::size_t kMostKinds = 2048;  // tables of at most 16 MiB
  std::vector<std::uint32_t> kinds;
  for (const WordRank& r : scores.of) kinds.push_back(r.tags);
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  // Returning here leaves the tables empty, which is how Scorer knows to call shortfall for each
  // pair instead.
  if (scores.follows.empty() || kinds.size() > kMostKinds) return;
  const std::size_t n = kinds.size();
  for (WordRank& r : scores.of)
    r.kind = static_cast<std::uint32_t>(std::lower_bound(kinds.begin(), kinds.end(), r.tags) - kinds.begin());
  scores.kind_pairs.resize(n * n);
  scores.kind_first.resize(n);
  scores.kind_last.resize(n);
  for (std::size_t a = 0; a < n; ++a) {
    scores.kind_first[a] = shortfall(scores.follows, kStartMask, kinds[a]);
    scores.kind_last[a] = shortfall(scores.follows, kinds[a], kEndMask);
    for (std::size_t b = 0; b < n; ++b) scores.kind_pairs[a * n + b] = shortfall(scores.follows, kinds[a], kinds[b]);
  }
  // Stored last because the loops above still read the local copy. Its size is the row length of
  // kind_pairs: with three kinds, kind 1 followed by kind 2 is at 1 * 3 + 2 = 5.
  scores.kinds = std::move(kinds);
}

}  // namespace

WordScores read_scores(const WordList& list, std::string_view text) {
  WordScores scores;
  if (!text.starts_with(kRankHeader)) return scores;
  std::vector<std::int32_t> follows;
  const std::vector<RankLine> lines = rank_lines(text, follows);
  // Grammar lines alone are not enough: without a valid word line the scores stay empty.
  if (lines.empty()) return scores;
  std::uint32_t highest = 0;
  for (const RankLine& line : lines) highest = std::max(highest, line.data.cost);
  // A word the data lacks is rarer than the rarest it holds.
  scores.unknown_cost = highest + 200;
  // Every word starts as unknown with no reading, and the matched lines then overwrite theirs.
  scores.of.assign(list.size(), WordRank{scores.unknown_cost, 0});
  match_word_lines(list, lines, [&](WordIndex w, const WordRank& r) { scores.of[w] = r; });
  // pair_kinds reads both the grammar table and the words' tags, so it has to come after both are
  // in place.
  scores.follows = std::move(follows);
  pair_kinds(scores);
  return scores;
}

// An empty related list is treated as none, since word_cost indexes it by word unchecked. A list
// that is given must cover the words scored and outlive the scorer.
Scorer::Scorer(const WordList& list, const WordScores& scores, std::string_view question, RankWeights weights,
               const std::vector<bool>* related)
    : list_(list), scores_(scores), w_(weights), question_(question_words(question)),
      related_(related != nullptr && !related->empty() ? related : nullptr) {
  // Shortfalls are never positive, so with dangling at or below zero no pair can exceed this;
  // bonus_cap builds its bound on it.
  best_pair_ = std::max({0, w_.agree, w_.agree_adjective, w_.adjective_noun, w_.preposition,
                         w_.conjunction, w_.verb});
}

std::int32_t Scorer::word_cost(WordIndex w) const {
  auto rarity = static_cast<std::int32_t>(scores_.at(w).cost);
  // The discount comes before the surcharge for rare words, so it can lift a word out of that too.
  // At the default weights a cost of 2000 gives 2000 + 150 + 400 * 50 / 100 = 2350; for a related
  // word it gives 1000 + 150 = 1150.
  if (related_ && (*related_)[w]) rarity = rarity * w_.related_share / 100;
  std::int32_t cost = rarity + w_.per_word + std::max(0, rarity - w_.rare_above) * w_.rare_slope / 100;
  if (std::binary_search(question_.begin(), question_.end(), list_.word(w))) cost += w_.question_word;
  return cost;
}

std::int32_t Scorer::pair(WordIndex a, WordIndex b) const {
  const WordRank ra = scores_.at(a), rb = scores_.at(b);
  const std::int32_t grammar = pair_bonus(ra.tags, rb.tags, w_);
  if (!scores_.kind_pairs.empty()) return grammar + scores_.kind_pairs[ra.kind * scores_.kinds.size() + rb.kind];
  return grammar + shortfall(scores_.follows, ra.tags, rb.tags);
}

std::int32_t Scorer::first(WordIndex w) const {
  const WordRank r = scores_.at(w);
  if (!scores_.kind_first.empty()) return scores_.kind_first[r.kind];
  return shortfall(scores_.follows, kStartMask, r.tags);
}

std::int32_t Scorer::last(WordIndex w) const {
  const WordRank r = scores_.at(w);
  // The last word has no neighbour after it, so pair never charges it for dangling; that happens
  // here.
  const std::int32_t dangling = only_article(r.tags) ? w_.dangling : 0;
  if (!scores_.kind_last.empty()) return dangling + scores_.kind_last[r.kind];
  return dangling + shortfall(scores_.follows, r.tags, kEndMask);
}

std::int32_t Scorer::score(std::span<WordIndex> words) const {
  const std::size_t k = words.size();
  std::int32_t cost = 0;
  for (WordIndex w : words) cost += word_cost(w);
  if (k == 0) return cost;
  // The first and the last word's own terms: an article at the end dangles.
  const auto end_of = [&](std::size_t i) { return last(words[i]); };
  const auto start_of = [&](std::size_t i) { return first(words[i]); };
  if (k == 1) return cost - std::min(start_of(0) + end_of(0), w_.bonus_cap);
  // Left uninitialised, and the diagonal is never filled. Both searches below pair a word only
  // with others, so they never read it.
  std::array<std::array<std::int32_t, 64>, 64> bonus_small;
  std::vector<std::int32_t> bonus_big;
  const bool small = k <= 64;
  if (!small) bonus_big.resize(k * k);
  const auto bonus = [&](std::size_t i, std::size_t j) -> std::int32_t& {
    return small ? bonus_small[i][j] : bonus_big[i * k + j];
  };
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = 0; j < k; ++j)
      if (i != j) bonus(i, j) = pair(words[i], words[j]);

  std::vector<std::size_t> order;
  std::int32_t best = 0;
  if (k <= kExactOrder) {
    // best_from[mask][i]: the best sum of a path that starts at i and goes through exactly the
    // words of mask. Rebuilt from the lowest first word that reaches the best, so that among
    // equal orders the one nearest the order given wins.
    const std::size_t full = (std::size_t{1} << k) - 1;
    // Half the lowest value marks impossible states, leaving room to add negative bonuses without
    // overflow.
    std::vector<std::int32_t> from((full + 1) * k, std::numeric_limits<std::int32_t>::min() / 2);
    // A path of one word is worth its closing term, so each longer path built on it already
    // includes the cost of its end.
    for (std::size_t i = 0; i < k; ++i) from[(std::size_t{1} << i) * k + i] = end_of(i);
    // Removing a word gives a smaller mask, so counting upwards finds rest already solved. For
    // mask 5 and i = 0, rest is 4 and the value is bonus(0, 2) plus that of the path of word 2
    // alone.
    for (std::size_t mask = 1; mask <= full; ++mask) {
      for (std::size_t i = 0; i < k; ++i) {
        if (!(mask >> i & 1) || mask == (std::size_t{1} << i)) continue;
        const std::size_t rest = mask & ~(std::size_t{1} << i);
        std::int32_t b = std::numeric_limits<std::int32_t>::min() / 2;
        for (std::size_t j = 0; j < k; ++j)
          if (rest >> j & 1) b = std::max(b, bonus(i, j) + from[rest * k + j]);
        from[mask * k + i] = b;
      }
    }
    std::size_t mask = full;
    std::size_t at = 0;
    for (std::size_t i = 1; i < k; ++i)
      if (start_of(i) + from[full * k + i] > start_of(at) + from[full * k + at]) at = i;
    best = start_of(at) + from[full * k + at];
    order.push_back(at);
    // The walk repeats the choice made when the table was filled: with the placed word removed,
    // mask is the rest its value was built from. The loop ends when no word is left.
    while ((mask &= ~(std::size_t{1} << at)) != 0) {
      std::size_t next = k;
      for (std::size_t j = 0; j < k; ++j) {
        if (!(mask >> j & 1)) continue;
        if (next == k || bonus(at, j) + from[mask * k + j] > bonus(at, next) + from[mask * k + next]) next = j;
      }
      order.push_back(next);
      at = next;
    }
  } else {
    // Greedily from each first word, the best next neighbour each time; the best chain kept.
    best = std::numeric_limits<std::int32_t>::min();
    std::vector<std::size_t> chain;
    std::vector<bool> used(k);
    for (std::size_t start = 0; start < k; ++start) {
      chain.assign(1, start);
      std::fill(used.begin(), used.end(), false);
      used[start] = true;
      std::int32_t sum = start_of(start);
      for (std::size_t step = 1; step < k; ++step) {
        std::size_t next = k;
        for (std::size_t j = 0; j < k; ++j)
          if (!used[j] && (next == k || bonus(chain.back(), j) > bonus(chain.back(), next))) next = j;
        sum += bonus(chain.back(), next);
        used[next] = true;
        chain.push_back(next);
      }
      // The closing term counts only once the chain is complete; it helps choose between chains
      // but does not steer the steps.
      sum += end_of(chain.back());
      if (sum > best) {
        best = sum;
        order = chain;
      }
    }
  }
  // order holds positions in the span as it was given, so the words are gathered in a copy before
  // any is overwritten.
  std::vector<WordIndex> placed(k);
  for (std::size_t i = 0; i < k; ++i) placed[i] = words[order[i]];
  std::copy(placed.begin(), placed.end(), words.begin());
  // The cap limits only what is taken off: at the default 3000, a best of 3400 lowers the cost by
  // 3000, while a best of -500 raises it by the full 500.
  return cost - std::min(best, w_.bonus_cap);
}

}  // namespace words
