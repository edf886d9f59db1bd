// The best-first search: passes under a rising ceiling of cost, each a depth-first walk cut by a
// bound on what the letters left can still cost, its final completions kept in one bounded heap.
#include "words/ranked_search.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <queue>
#include <unordered_map>

#include "words/letter_pack.h"

namespace words {

using namespace packing;

namespace {

constexpr std::uint32_t kStepsPerQuestion = 4096;
// The first pass's ceiling above the least any completion can cost, and how it rises.
constexpr std::int64_t kFirstStep = 800;
constexpr std::int64_t kNoCeiling = std::numeric_limits<std::int32_t>::max();

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

template <int N>
struct Entry {
  std::array<std::uint64_t, N> packed;
  std::array<std::uint64_t, N> present;
  std::uint32_t c;  // its place among the candidates
  std::uint32_t length;
  std::int32_t cost;
  std::int32_t rate;
  std::int64_t least;  // the least its letters can cost, in 256ths: by the cheapest rate of each
};

// A completion found by a pass.
using Found = RankedSearch::Completion;

bool before(std::int32_t cost, const std::vector<WordIndex>& sorted, const Found& f) {
  if (cost != f.cost) return cost < f.cost;
  return sorted < f.sorted;
}

struct Later {
  bool operator()(const Found& a, const Found& b) const { return before(a.cost, a.sorted, b); }
};

}  // namespace

// One pass: its ceiling, where it starts (after the last completion handed out), and what it
// keeps.
struct RankedSearch::Pass {
  std::int64_t ceiling = 0;
  // Every completion up to this one is out already: all of cost below after_cost, and those of
  // that cost up to after_words (all of them when after_all).
  std::optional<std::int32_t> after_cost;
  std::vector<WordIndex> after_words;
  bool after_all = false;
  std::size_t keep = RankedSearch::kBand;
  std::priority_queue<Found, std::vector<Found>, Later> kept;  // the worst kept on top
  bool overflowed = false;                                      // some were let go for the band
  bool cut = false;                                             // the ceiling cut the walk somewhere
  AnagramSink* sink = nullptr;
  bool stopped = false;

  bool is_out(std::int32_t cost, const std::vector<WordIndex>& sorted) const {
    if (!after_cost) return false;
    if (cost != *after_cost) return cost < *after_cost;
    return after_all || sorted <= after_words;
  }
  // The ceiling with the band full: nothing worse than its worst is of use.
  std::int64_t limit() const {
    return kept.size() >= keep ? std::min<std::int64_t>(ceiling, kept.top().cost) : ceiling;
  }
  // A completion found: kept (copied) only when this pass hands it out, since most are not.
  void offer(std::int32_t cost, const std::vector<WordIndex>& sorted, const std::vector<WordIndex>& shown) {
    if (is_out(cost, sorted)) return;
    if (cost > ceiling) {
      cut = true;  // a later pass hands it out
      return;
    }
    if (kept.size() >= keep) {
      overflowed = true;
      if (!before(cost, sorted, kept.top())) return;
      kept.pop();
    }
    kept.push(Found{cost, sorted, shown});
  }
};

template <int N>
class RankedRun {
 public:
  RankedRun(const RankedSearch& s, std::size_t k, RankedSearch::Pass& pass)
      : s_(s), k_(k), pass_(pass), words_(k), lists_(k), dead_(k) {
    const std::size_t classes = s_.classes_.count();
    for (auto& d : dead_) d.assign(classes, 0);
  }

  // Every completion of k words within the pass's ceiling.
  void run() {
    const std::size_t all = s_.word_of_.size();
    lists_[0].resize(all);
    std::int32_t least_cost = std::numeric_limits<std::int32_t>::max();
    std::int32_t least_rate = std::numeric_limits<std::int32_t>::max();
    for (std::size_t c = 0; c < all; ++c) {
      Entry<N>& e = lists_[0][c];
      std::copy_n(&s_.packed_[c * N], N, e.packed.begin());
      std::copy_n(&s_.present_[c * N], N, e.present.begin());
      e.c = static_cast<std::uint32_t>(c);
      e.length = s_.length_of_[c];
      e.cost = s_.cost_of_[c];
      e.rate = s_.rate_of_[c];
      e.least = s_.least_of_[c];
      least_cost = std::min(least_cost, e.cost);
      least_rate = std::min(least_rate, e.rate);
    }
    std::array<std::uint64_t, N> rem{};
    std::copy_n(s_.pool_.data(), N, rem.begin());
    if (k_ == 1) {
      last_word(0, rem.data(), 0, s_.with_cost_);
      return;
    }
    if (beyond(bound(s_.with_cost_, s_.letters_, k_, least_cost, least_rate, s_.pool_least_))) return;
    walk(0, rem.data(), s_.letters_, all, s_.with_cost_, s_.pool_least_, least_cost, least_rate);
  }

 private:
  // The least that letters_left letters in words_left words can cost on top of spent: no word
  // costs less than least_cost, no letter less than least_rate, and each letter no less than the
  // cheapest rate of a word that holds it (least_letters, in 256ths, for the letters left).
  std::int64_t bound(std::int64_t spent, std::size_t letters_left, std::size_t words_left,
                     std::int32_t least_cost, std::int32_t least_rate, std::int64_t least_letters) const {
    const std::int64_t by_words = static_cast<std::int64_t>(words_left) * least_cost;
    const std::int64_t by_letters = floor_div(static_cast<std::int64_t>(letters_left) * least_rate, 256);
    std::int64_t least = std::max({by_words, by_letters, floor_div(least_letters, 256)});
    // Each word costs at least a part of its letters' least and a share of its own: a mix of the
    // two bounds above each other's (share_[i] for the i-th quarter of the letters' least).
    for (std::size_t i = 0; i < s_.share_.size(); ++i) {
      least = std::max(least, static_cast<std::int64_t>(words_left) * s_.share_[i] +
                                  floor_div(least_letters * static_cast<std::int64_t>(i + 1), 4 * 256));
    }
    return spent + least - s_.bonus_cap(k_);
  }

  // Whether a bound is past what the pass keeps; says why on the pass: past its ceiling (a later
  // pass must look again) or only past the worst of a full band (the next pass starts after it).
  bool beyond(std::int64_t least) {
    if (least <= pass_.limit()) return false;
    if (least > pass_.ceiling) {
      pass_.cut = true;
    } else {
      pass_.overflowed = true;
    }
    return true;
  }

  // What follows a word depends only on the letters left, the place the next word starts from
  // and the words still to come: once nothing within the pass's bound was found there after
  // spending some cost, nothing is from a later place after spending as much or more, however it
  // was reached. The bound only falls during a pass, so what was fruitless stays so.
  using State = std::array<std::uint64_t, N + 1>;
  struct StateHash {
    std::size_t operator()(const State& k) const { return hash_key(k.data(), N + 1); }
  };
  // Fruitless from this place on, after spending this much: so from any later place too.
  struct Fruitless {
    std::uint32_t from;
    std::int64_t spent;
  };
  static State state_of(const std::array<std::uint64_t, N>& rem, std::size_t words_left) {
    State k;
    std::copy(rem.begin(), rem.end(), k.begin());
    k[N] = words_left;
    return k;
  }
  bool fruitless(const std::array<std::uint64_t, N>& rem, std::uint32_t from, std::size_t words_left,
                 std::int64_t spent) const {
    const auto found = fruitless_.find(state_of(rem, words_left));
    return found != fruitless_.end() && found->second.from <= from && found->second.spent <= spent;
  }
  void remember_fruitless(const std::array<std::uint64_t, N>& rem, std::uint32_t from, std::size_t words_left,
                          std::int64_t spent) {
    // Bounded: past its size the memory starts again, which costs only walks done twice.
    if (fruitless_.size() >= kMostRemembered) fruitless_.clear();
    auto [at, added] = fruitless_.emplace(state_of(rem, words_left), Fruitless{from, spent});
    if (!added && (from < at->second.from || (from == at->second.from && spent < at->second.spent)))
      at->second = Fruitless{from, spent};
  }

  bool question() {
    if (++steps_ < kStepsPerQuestion) return true;
    steps_ = 0;
    if (!pass_.sink->go_on()) pass_.stopped = true;
    return !pass_.stopped;
  }

  // Level picks the level-th word among lists_[level][0, n), the words that fit rem (no word of
  // which costs less than least_cost, no letter less than least_rate); rem holds letters_left
  // letters whose least is rem_least, and k_ - level words are still to come (at least two).
  // True when something within the pass's bound was found below.
  bool walk(std::size_t level, const std::uint64_t* rem, std::size_t letters_left, std::size_t n,
            std::int64_t spent, std::int64_t rem_least, std::int32_t list_cost, std::int32_t list_rate) {
    const std::size_t words_left = k_ - level;
    const std::size_t rest_min = (words_left - 1) * s_.min_length_;
    std::vector<std::uint32_t>& dead = dead_[level];
    if (++stamp_ == 0) {
      for (auto& d : dead_) std::fill(d.begin(), d.end(), 0);
      stamp_ = 1;
    }
    const std::uint32_t node = stamp_;
    bool any = false;
    const std::uint64_t* guards = s_.guards_.data();
    const Entry<N>* list = lists_[level].data();
    for (std::size_t i = 0; i < n; ++i) {
      const Entry<N>& e = list[i];
      const std::size_t len = e.length;
      if (len * words_left < letters_left) break;
      // A diagram: the words come longest first, so each level has its length.
      if (!s_.level_length_.empty() && len != s_.level_length_[level]) {
        if (len < s_.level_length_[level]) break;
        continue;
      }
      if (letters_left - len < rest_min) continue;
      const std::uint32_t cls = s_.classes_.id[e.c];
      if (dead[cls] == node) continue;
      if (!question()) return true;
      std::array<std::uint64_t, N> next;
      bool fits = true;
      for (int u = 0; u < N; ++u) {
        const std::uint64_t x = (rem[u] | guards[u]) - e.packed[u];
        fits &= (x & guards[u]) == guards[u];
        next[u] = x & ~guards[u];
      }
      if (!fits) continue;
      const std::int64_t now = spent + e.cost;
      const std::int64_t next_least = rem_least - e.least;
      words_[level] = e.c;
      bool below = false;
      // The words after this one are among this level's: their bound, before the list of those
      // that fit is made.
      if (words_left > 2 && beyond(bound(now, letters_left - len, words_left - 1, list_cost, list_rate, next_least))) {
        below = false;
      } else if (words_left == 2) {
        below = last_word(level + 1, next.data(), e.c, now);
      } else if (fruitless(next, e.c, words_left - 1, now)) {
        below = false;
      } else {
        if (lists_[level + 1].size() < n - i) lists_[level + 1].resize(n - i);
        Entry<N>* sub = lists_[level + 1].data();
        std::size_t m = 0;
        std::array<std::uint64_t, N> held{};
        std::array<std::uint64_t, N> top;
        for (int u = 0; u < N; ++u) top[u] = next[u] | guards[u];
        std::int32_t least_cost = std::numeric_limits<std::int32_t>::max();
        std::int32_t least_rate = std::numeric_limits<std::int32_t>::max();
        for (std::size_t j = i; j < n; ++j) {
          const Entry<N>& d = list[j];
          bool ok = true;
          for (int u = 0; u < N; ++u) ok &= ((top[u] - d.packed[u]) & guards[u]) == guards[u];
          if (!ok) continue;
          sub[m++] = d;
          for (int u = 0; u < N; ++u) held[u] |= d.present[u];
          least_cost = std::min(least_cost, d.cost);
          least_rate = std::min(least_rate, d.rate);
        }
        bool covered = m != 0;
        for (int u = 0; u < N; ++u) covered &= (present(next[u], u) & ~held[u]) == 0;
        // Past the bound, the class is given up here: its later words cost no less and have no
        // more words after them.
        if (covered &&
            !beyond(bound(now, letters_left - len, words_left - 1, least_cost, least_rate, next_least)))
          below = walk(level + 1, next.data(), letters_left - len, m, now, next_least, least_cost, least_rate);
        if (!below) remember_fruitless(next, e.c, words_left - 1, now);
      }
      if (pass_.stopped) return true;
      if (below) {
        any = true;
      } else {
        dead[cls] = node;
      }
    }
    return any;
  }

  std::uint64_t present(std::uint64_t packed, int u) const {
    return (packed + s_.to_guard_[static_cast<std::size_t>(u)]) & s_.guards_[static_cast<std::size_t>(u)];
  }
  // The last word: exactly the letters of rem, at a place from `from` on. True when one is within
  // the pass's bound, whatever its real cost.
  bool last_word(std::size_t level, const std::uint64_t* rem, std::size_t from, std::int64_t spent) {
    const std::int64_t cls = s_.classes_.template find<N>(rem, s_.packed_);
    if (cls < 0) return false;
    bool any = false;
    for (std::uint32_t m = s_.classes_.start[static_cast<std::size_t>(cls)];
         m < s_.classes_.start[static_cast<std::size_t>(cls) + 1]; ++m) {
      const std::uint32_t c = s_.classes_.members[m];
      if (c < from) continue;
      // The class's words come cheapest first: past the ceiling, so are the rest.
      if (beyond(spent + s_.cost_of_[c] - s_.bonus_cap(k_))) return any;
      any = true;
      words_[level] = c;
      sorted_.resize(level + 1);
      for (std::size_t i = 0; i <= level; ++i) sorted_[i] = s_.word_of_[words_[i]];
      sorted_.insert(sorted_.end(), s_.with_.begin(), s_.with_.end());
      std::sort(sorted_.begin(), sorted_.end());
      shown_ = sorted_;
      const std::int32_t cost = s_.scorer_.score(shown_);
      pass_.offer(cost, sorted_, shown_);
    }
    return any;
  }
  const RankedSearch& s_;
  std::size_t k_;
  RankedSearch::Pass& pass_;
  std::vector<std::uint32_t> words_;  // the chosen candidates, level by level
  std::vector<WordIndex> sorted_, shown_;  // the completion found last: its words, and in order
  std::vector<std::vector<Entry<N>>> lists_;
  std::vector<std::vector<std::uint32_t>> dead_;
  std::uint32_t stamp_ = 0;
  std::uint32_t steps_ = 0;
  std::unordered_map<State, Fruitless, StateHash> fruitless_;
  static constexpr std::size_t kMostRemembered = 1 << 18;
};

RankedSearch::RankedSearch(const WordList& list, const WordScores& scores, std::string_view whole_pool,
                           const AnagramLimits& limits, std::string_view question, RankWeights weights,
                           const AnagramFilter& filter, const std::vector<bool>* related)
    : list_(list), scorer_(list, scores, question, weights, related), min_length_(std::max<std::size_t>(limits.min_length, 1)) {
  // The filter's words come off the pool: the search finds what the letters left make.
  std::array<int, kLetters> count = counts_of(whole_pool);
  with_ = filter.with;
  std::sort(with_.begin(), with_.end());
  for (WordIndex w : with_) {
    with_cost_ += scorer_.word_cost(w);
    for (char ch : list.word(w)) none_ |= --count[ch - 'A'] < 0;
  }
  std::vector<std::size_t> lengths;
  none_ |= !lengths_left(list, filter, lengths);
  if (limits.max_words != 0) none_ |= with_.size() > limits.max_words;
  std::string pool;
  for (int c = 0; c < kLetters; ++c) pool.append(static_cast<std::size_t>(std::max(count[c], 0)), static_cast<char>('A' + c));
  letters_ = pool.size();
  if (none_) return;
  if (letters_ == 0) {
    only_with_ = !with_.empty() && lengths.empty();
    none_ = !only_with_;
    return;
  }
  if (!filter.lengths.empty() && lengths.empty()) {
    none_ = true;
    return;
  }
  for (std::size_t len : lengths) level_length_.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(len, 255)));
  if (*std::max_element(count.begin(), count.end()) > 255) return;
  const Layout layout = lay_out(count);
  units_ = layout.units;
  pool_.assign(static_cast<std::size_t>(units_), 0);
  guards_.assign(layout.guards.begin(), layout.guards.begin() + units_);
  to_guard_.assign(layout.to_guard.begin(), layout.to_guard.begin() + units_);
  for (int c = 0; c < kLetters; ++c) {
    if (count[c] != 0)
      pool_[static_cast<std::size_t>(layout.unit[c])] |= static_cast<std::uint64_t>(count[c]) << layout.shift[c];
  }

  std::vector<WordIndex> fitting = list.fitting(pool, limits.names);
  std::erase_if(fitting, [&](WordIndex w) {
    if (list.length(w) < min_length_ || filter.excludes(w)) return true;
    return !lengths.empty() && std::find(lengths.begin(), lengths.end(), list.length(w)) == lengths.end();
  });
  std::vector<std::pair<std::int32_t, WordIndex>> by_cost;
  for (WordIndex w : fitting) by_cost.emplace_back(scorer_.word_cost(w), w);
  // Longest first as the list has them, then cheapest, then in list order.
  std::stable_sort(by_cost.begin(), by_cost.end(), [&](const auto& a, const auto& b) {
    if (list.length(a.second) != list.length(b.second)) return list.length(a.second) > list.length(b.second);
    return a.first < b.first;
  });
  std::size_t longest = 0;
  for (const auto& [c, w] : by_cost) {
    const std::size_t len = list.length(w);
    longest = std::max(longest, len);
    word_of_.push_back(w);
    length_of_.push_back(static_cast<std::uint8_t>(len));
    cost_of_.push_back(c);
    rate_of_.push_back(static_cast<std::int32_t>(floor_div(static_cast<std::int64_t>(c) * 256, static_cast<std::int64_t>(len))));
    const std::size_t at = packed_.size();
    packed_.resize(at + static_cast<std::size_t>(units_), 0);
    pack(list.word(w), layout, &packed_[at]);
    for (int u = 0; u < units_; ++u) {
      present_.push_back((packed_[at + static_cast<std::size_t>(u)] + to_guard_[static_cast<std::size_t>(u)]) &
                         guards_[static_cast<std::size_t>(u)]);
    }
  }
  if (word_of_.empty()) return;
  // Each letter's cheapest rate over the words that hold it, and from it the least each word's
  // letters and the pool's can cost.
  std::array<std::int32_t, kLetters> letter_rate;
  letter_rate.fill(std::numeric_limits<std::int32_t>::max());
  for (std::size_t c = 0; c < word_of_.size(); ++c) {
    for (char ch : list.word(word_of_[c])) letter_rate[ch - 'A'] = std::min(letter_rate[ch - 'A'], rate_of_[c]);
  }
  const auto least_of = [&](std::string_view letters) {
    std::int64_t sum = 0;
    for (char ch : letters) {
      const int l = static_cast<unsigned char>(ch) - 'A';
      if (l >= 0 && l < kLetters && count[l] != 0) sum += letter_rate[l];
    }
    return sum;
  };
  for (std::size_t c = 0; c < word_of_.size(); ++c) least_of_.push_back(least_of(list.word(word_of_[c])));
  std::string upper;
  for (char ch : pool) upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  pool_least_ = least_of(upper);
  for (std::size_t i = 0; i < share_.size(); ++i) {
    std::int64_t share = std::numeric_limits<std::int64_t>::max();
    for (std::size_t c = 0; c < word_of_.size(); ++c)
      share = std::min(share, cost_of_[c] - (least_of_[c] * static_cast<std::int64_t>(i + 1) + 4 * 256 - 1) / (4 * 256));
    share_[i] = share;
  }
  fewest_ = (letters_ + longest - 1) / longest;
  most_ = letters_ / min_length_;
  if (limits.max_words != 0) most_ = std::min(most_, limits.max_words - with_.size());
  if (!lengths.empty()) {
    if (std::accumulate(lengths.begin(), lengths.end(), std::size_t{0}) != letters_) {
      none_ = true;
      return;
    }
    fewest_ = std::max(fewest_, lengths.size());
    most_ = std::min(most_, lengths.size());
  }

  classes_.build(packed_, units_);
}

RankedSearch::~RankedSearch() = default;

bool RankedSearch::run_pass(Pass& pass) const {
  for (std::size_t k = fewest_; k <= most_ && !pass.stopped; ++k) {
    switch (units_) {
      case 1: RankedRun<1>(*this, k, pass).run(); break;
      case 2: RankedRun<2>(*this, k, pass).run(); break;
      default: RankedRun<4>(*this, k, pass).run(); break;
    }
  }
  return !pass.stopped;
}

RankedSearch::Cursor::Cursor(const RankedSearch& s) : pass_(std::make_unique<Pass>()) {
  if (s.none_ || (!s.only_with_ && (s.word_of_.empty() || s.fewest_ > s.most_))) {
    done_ = true;
    return;
  }
  std::int32_t least = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t c : s.cost_of_) least = std::min(least, c);
  if (s.only_with_) least = 0;
  step_ = kFirstStep;
  pass_->ceiling = std::min<std::int64_t>(
      kNoCeiling, s.with_cost_ + std::max(static_cast<std::int64_t>(s.fewest_) * least, floor_div(s.pool_least_, 256)) -
                      s.bonus_cap(s.most_) + step_);
}

RankedSearch::Cursor::~Cursor() = default;

bool RankedSearch::next(Cursor& cursor, AnagramSink& sink, std::size_t keep, bool whole,
                        std::vector<Completion>& out) const {
  out.clear();
  if (cursor.done_) return true;
  if (only_with_) {
    // The filter's words are the whole completion.
    Completion c{0, with_, with_};
    c.cost = scorer_.score(c.shown);
    out.push_back(std::move(c));
    cursor.done_ = true;
    return true;
  }
  Pass& pass = *cursor.pass_;
  pass.sink = &sink;
  pass.keep = std::max<std::size_t>(1, keep);
  pass.overflowed = pass.cut = false;
  if (!run_pass(pass)) return false;
  out.reserve(pass.kept.size());
  while (!pass.kept.empty()) {
    out.push_back(std::move(const_cast<Found&>(pass.kept.top())));
    pass.kept.pop();
  }
  std::reverse(out.begin(), out.end());
  if (pass.overflowed && !out.empty()) {
    // The band was full: the next pass starts after its last one, under the same ceiling.
    pass.after_cost = out.back().cost;
    pass.after_words = out.back().sorted;
    pass.after_all = false;
    return true;
  }
  if (!pass.cut || pass.ceiling >= kNoCeiling) {
    cursor.done_ = true;
    return true;
  }
  pass.after_cost = static_cast<std::int32_t>(pass.ceiling);
  pass.after_all = true;
  // None found, or few of a whole list: the ceiling rises faster. For the best few it rises by
  // steps, each pass under it cheaper than one far above the last of them.
  if (out.empty() || (whole && out.size() < pass.keep / 4)) cursor.step_ *= 2;
  pass.ceiling = std::min(kNoCeiling, pass.ceiling + cursor.step_);
  return true;
}

bool RankedSearch::run(AnagramSink& sink, std::size_t limit, std::size_t band) const {
  Cursor cursor(*this);
  std::vector<Completion> best;
  std::size_t handed = 0;
  while (!cursor.done()) {
    if (!next(cursor, sink, limit == 0 ? band : std::min(band, limit - handed), limit == 0, best)) return false;
    for (const Completion& f : best) {
      if (!sink.found(f.shown)) return false;
      if (limit != 0 && ++handed >= limit) return true;
    }
  }
  return true;
}

bool ranked_anagrams(const WordList& list, const WordScores& scores, std::string_view pool,
                     const AnagramLimits& limits, std::string_view question, AnagramSink& sink,
                     std::size_t limit) {
  const RankedSearch search(list, scores, pool, limits, question);
  return search.run(sink, limit);
}

}  // namespace words
