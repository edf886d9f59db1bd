// The whole-anagram search: packed letter counts, classes of words with the same letters, and a
// depth-first walk for each number of words, the last word found by its letters alone.
#include "words/anagram_search.h"

#include <algorithm>
#include <array>
#include <bit>

#include "words/letter_pack.h"

namespace words {

using namespace packing;

namespace {

// Steps between two questions to the sink whether to go on.
constexpr std::uint32_t kStepsPerQuestion = 4096;

// A word that still fits, with what the walk reads of it side by side; N machine words a packed
// count.
template <int N>
struct Entry {
  std::array<std::uint64_t, N> packed;
  std::array<std::uint64_t, N> present;  // the guard bits of its letters
  std::uint32_t c;                       // its place among the candidates
  std::uint32_t length;
};

}  // namespace

struct AnagramScratch::Buffers {
  std::vector<std::vector<Entry<1>>> lists1;
  std::vector<std::vector<Entry<2>>> lists2;
  std::vector<std::vector<Entry<4>>> lists4;
  // Each level's classes found fruitless under the node whose stamp they hold; stamps only grow,
  // so that marks left by an earlier walk never match.
  std::vector<std::vector<std::uint32_t>> dead;
  std::uint32_t stamp = 0;
  const AnagramSearch* built_for = nullptr;

  template <int N>
  std::vector<std::vector<Entry<N>>>& lists() {
    if constexpr (N == 1) {
      return lists1;
    } else if constexpr (N == 2) {
      return lists2;
    } else {
      return lists4;
    }
  }
};

AnagramScratch::AnagramScratch() : buffers_(std::make_unique<Buffers>()) {}
AnagramScratch::~AnagramScratch() = default;

// One walk of the search, with its own stacks (a scratch of one thread), so that several may run
// at once. N is the number of machine words a packed count takes.
template <int N>
class AnagramRun {
 public:
  AnagramRun(const AnagramSearch& s, std::size_t k, AnagramSink& sink, AnagramScratch::Buffers& scratch)
      : s_(s),
        k_(k),
        sink_(sink),
        words_(k),
        lists_(scratch.lists<N>()),
        dead_(scratch.dead),
        stamp_(scratch.stamp),
        built_for_(scratch.built_for) {
    // The buffers of the thread's earlier walks serve again: a search split by first word makes
    // many short walks, which then allocate nothing.
    if (lists_.size() < k) lists_.resize(k);
    if (dead_.size() < k) dead_.resize(k);
    const std::size_t classes = s_.classes_.count();
    for (std::size_t level = 0; level < k; ++level) {
      if (dead_[level].size() < classes) dead_[level].assign(classes, 0);
    }
  }

  // The completions whose first word is a candidate in [from, to).
  bool run(std::size_t from, std::size_t to) {
    std::array<std::uint64_t, N> rem{};
    std::copy_n(s_.pool_.data(), N, rem.begin());
    if (k_ == 1) {
      last_word(0, rem.data(), from, to);
      return !stopped_;
    }
    // Every later word may follow the first: the first level's list runs to the end, but only
    // the words in [from, to) are tried first.
    if (built_for_ != &s_) fill_first_level();
    first_ = from;
    const std::size_t n = s_.word_of_.size() - from;
    walk(0, rem.data(), s_.letters_, to - from, n);
    return !stopped_;
  }

 private:
  using Entry = words::Entry<N>;

  // The first level's list: every candidate, made once for the search by the scratch's first
  // walk.
  void fill_first_level() {
    const std::size_t all = s_.word_of_.size();
    lists_[0].resize(all);
    for (std::size_t c = 0; c < all; ++c) {
      Entry& e = lists_[0][c];
      std::copy_n(&s_.packed_[c * N], N, e.packed.begin());
      std::copy_n(&s_.present_[c * N], N, e.present.begin());
      e.c = static_cast<std::uint32_t>(c);
      e.length = s_.length_of_[c];
    }
    built_for_ = &s_;
  }

  // Level picks the level-th word among the first `choices` of lists_[level][0, n), the words
  // that fit rem; rem holds letters_left letters, and k_ - level words are still to come (at
  // least two). True when something was found below.
  bool walk(std::size_t level, const std::uint64_t* rem, std::size_t letters_left, std::size_t choices,
            std::size_t n) {
    const std::size_t words_left = k_ - level;
    const std::size_t rest_min = (words_left - 1) * s_.min_length_;
    std::vector<std::uint32_t>& dead = dead_[level];
    const std::uint32_t node = new_node();
    bool any = false;
    // Read once and handed to the steps: read in them, it would be read again after every call
    // to the sink, which could have changed it as far as the compiler knows.
    const std::uint64_t* guards = s_.guards_.data();
    const Entry* list = lists_[level].data() + (level == 0 ? first_ : 0);
    for (std::size_t i = 0; i < choices; ++i) {
      const Entry& e = list[i];
      const std::size_t len = e.length;
      // Words come longest first: once this one is too short to cover the letters with the
      // words left, every later one is too.
      if (len * words_left < letters_left) break;
      if (letters_left - len < rest_min) continue;
      const std::uint32_t cls = s_.classes_.id[e.c];
      if (dead[cls] == node) continue;
      // A step costs about one pass over the words left at this level.
      if (!step(1 + static_cast<std::uint32_t>((n - i) / 32))) return any;
      std::array<std::uint64_t, N> next;
      if (!take(rem, e, guards, next)) continue;
      words_[level] = s_.word_of_[e.c];
      bool below = false;
      if (words_left == 2) {
        below = last_word(level + 1, next.data(), e.c, s_.word_of_.size());
      } else {
        const std::size_t m = narrow(level, list, i, n, guards, next);
        if (m != 0) below = walk(level + 1, next.data(), letters_left - len, m, m);
      }
      if (stopped_) return true;
      if (below) {
        any = true;
      } else {
        // Every later word of the class leaves the same letters and no more words: nothing.
        dead[cls] = node;
      }
    }
    return any;
  }

  // A stamp of its own for a node of the walk, under which its level's fruitless classes are
  // marked.
  std::uint32_t new_node() {
    if (++stamp_ == 0) {
      // The stamps came round: every old mark must go.
      for (auto& d : dead_) std::fill(d.begin(), d.end(), 0);
      stamp_ = 1;
    }
    return stamp_;
  }

  // Counts the cost of a step, and every so many steps asks the sink whether to go on; false
  // when it said no.
  bool step(std::uint32_t cost) {
    steps_ += cost;
    if (steps_ >= kStepsPerQuestion) {
      steps_ = 0;
      if (!sink_.go_on()) {
        stopped_ = true;
        return false;
      }
    }
    return true;
  }

  // The letters of rem less those of e, into next; false when e does not fit rem.
  static bool take(const std::uint64_t* rem, const Entry& e, const std::uint64_t* guards,
                   std::array<std::uint64_t, N>& next) {
    bool fits = true;
    for (int u = 0; u < N; ++u) {
      const std::uint64_t x = (rem[u] | guards[u]) - e.packed[u];
      fits &= (x & guards[u]) == guards[u];
      next[u] = x & ~guards[u];
    }
    return fits;
  }

  // The next level's list: the words of list[i, n) that still fit next, from the one just taken
  // on, as a word may come again. Each is copied and kept or not without a branch. Their number,
  // or 0 when a letter of next is in none of them, which ends the search there.
  std::size_t narrow(std::size_t level, const Entry* list, std::size_t i, std::size_t n,
                     const std::uint64_t* guards, const std::array<std::uint64_t, N>& next) {
    // Each level's list grows only as far as it is ever needed.
    if (lists_[level + 1].size() < n - i) lists_[level + 1].resize(n - i);
    Entry* sub = lists_[level + 1].data();
    std::size_t m = 0;
    std::array<std::uint64_t, N> held{};
    std::array<std::uint64_t, N> top;
    for (int u = 0; u < N; ++u) top[u] = next[u] | guards[u];
    for (std::size_t j = i; j < n; ++j) {
      const Entry& d = list[j];
      std::uint64_t ok = 1;
      for (int u = 0; u < N; ++u)
        ok &= static_cast<std::uint64_t>(((top[u] - d.packed[u]) & guards[u]) == guards[u]);
      sub[m] = d;
      m += ok;
      for (int u = 0; u < N; ++u) held[u] |= d.present[u] & (0 - ok);
    }
    bool covered = m != 0;
    for (int u = 0; u < N; ++u) covered &= (present(next[u], u) & ~held[u]) == 0;
    return covered ? m : 0;
  }

  // The guard bit of every letter whose count in packed is not 0.
  std::uint64_t present(std::uint64_t packed, int u) const {
    return (packed + s_.to_guard_[static_cast<std::size_t>(u)]) & s_.guards_[static_cast<std::size_t>(u)];
  }
  // The last word: exactly the letters of rem, one of the candidates in [from, to).
  bool last_word(std::size_t level, const std::uint64_t* rem, std::size_t from, std::size_t to) {
    const std::int64_t cls = s_.classes_.template find<N>(rem, s_.packed_);
    if (cls < 0) return false;
    bool any = false;
    for (std::uint32_t m = s_.classes_.start[static_cast<std::size_t>(cls)];
         m < s_.classes_.start[static_cast<std::size_t>(cls) + 1]; ++m) {
      const std::uint32_t c = s_.classes_.members[m];
      if (c < from || c >= to) continue;
      any = true;
      words_[level] = s_.word_of_[c];
      if (!sink_.found(std::span<const WordIndex>(words_.data(), level + 1))) {
        stopped_ = true;
        return true;
      }
    }
    return any;
  }
  const AnagramSearch& s_;
  std::size_t k_;
  AnagramSink& sink_;
  std::vector<WordIndex> words_;
  std::vector<std::vector<Entry>>& lists_;  // each level's words that still fit
  std::vector<std::vector<std::uint32_t>>& dead_;
  std::uint32_t& stamp_;
  const AnagramSearch*& built_for_;  // the search the first level's list holds
  std::size_t first_ = 0;            // where the first level's list starts in it
  std::uint32_t steps_ = 0;
  bool stopped_ = false;
};

AnagramSearch::AnagramSearch(const WordList& list, std::string_view pool, const AnagramLimits& limits)
    : list_(list), min_length_(std::max<std::size_t>(limits.min_length, 1)) {
  const std::array<int, kLetters> count = counts_of(pool);
  for (int c : count) letters_ += static_cast<std::size_t>(c);
  // A count above 255 cannot come from a residue; such a pool is beyond any search anyway.
  if (letters_ == 0 || *std::max_element(count.begin(), count.end()) > 255) {
    most_ = 0;
    return;
  }
  const Layout layout = lay_out(count);
  units_ = layout.units;
  pool_.assign(static_cast<std::size_t>(units_), 0);
  guards_.assign(layout.guards.begin(), layout.guards.begin() + units_);
  to_guard_.assign(layout.to_guard.begin(), layout.to_guard.begin() + units_);
  for (int c = 0; c < kLetters; ++c) {
    if (count[c] != 0)
      pool_[static_cast<std::size_t>(layout.unit[c])] |= static_cast<std::uint64_t>(count[c])
                                                         << layout.shift[c];
  }

  const std::vector<WordIndex> fitting = list.fitting(pool, limits.names);
  std::size_t longest = 0;
  for (WordIndex w : fitting) {
    const std::size_t len = list.length(w);
    if (len < min_length_) continue;
    longest = std::max(longest, len);
    word_of_.push_back(w);
    length_of_.push_back(static_cast<std::uint8_t>(len));
    const std::size_t at = packed_.size();
    packed_.resize(at + static_cast<std::size_t>(units_), 0);
    pack(list.word(w), layout, &packed_[at]);
    for (int u = 0; u < units_; ++u) {
      present_.push_back(
          (packed_[at + static_cast<std::size_t>(u)] + to_guard_[static_cast<std::size_t>(u)]) &
          guards_[static_cast<std::size_t>(u)]);
    }
  }
  if (word_of_.empty()) {
    most_ = 0;
    return;
  }
  fewest_ = (letters_ + longest - 1) / longest;
  most_ = letters_ / min_length_;
  if (limits.max_words != 0) most_ = std::min(most_, limits.max_words);

  // The classes: candidates with the same letters share one, found through an open-addressed
  // table of their packed counts.
  classes_.build(packed_, units_);
}

AnagramSearch::~AnagramSearch() = default;

bool AnagramSearch::run(std::size_t k, AnagramSink& sink) const {
  AnagramScratch scratch;
  return run_from(k, 0, word_of_.size(), sink, scratch);
}

bool AnagramSearch::run(std::size_t k, std::size_t only_first, AnagramSink& sink,
                        AnagramScratch& scratch) const {
  return run_from(k, only_first, std::min(only_first + 1, word_of_.size()), sink, scratch);
}

bool AnagramSearch::run_from(std::size_t k, std::size_t from, std::size_t to, AnagramSink& sink,
                             AnagramScratch& scratch) const {
  if (k < fewest_ || k > most_ || from >= to) return true;
  switch (units_) {
    case 1:
      return AnagramRun<1>(*this, k, sink, *scratch.buffers_).run(from, to);
    case 2:
      return AnagramRun<2>(*this, k, sink, *scratch.buffers_).run(from, to);
    default:
      return AnagramRun<4>(*this, k, sink, *scratch.buffers_).run(from, to);
  }
}

bool whole_anagrams(const WordList& list, std::string_view pool, const AnagramLimits& limits,
                    AnagramSink& sink) {
  const AnagramSearch search(list, pool, limits);
  for (std::size_t k = search.fewest_words(); k <= search.most_words(); ++k) {
    if (!search.run(k, sink)) return false;
  }
  return true;
}

}  // namespace words
