// Counting whole anagrams: a walk over the classes of words with the same letters, longest first,
// each class taken some number of times, memoised on what is left.
#include "words/anagram_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "words/letter_pack.h"

namespace words {

using namespace packing;

namespace {

std::uint64_t add_capped(std::uint64_t a, std::uint64_t b) { return a > kMostCounted - b ? kMostCounted : a + b; }
std::uint64_t times_capped(std::uint64_t a, std::uint64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > kMostCounted / b ? kMostCounted : a * b;
}

using Packed = std::array<std::uint64_t, kMaxUnits>;

// Each multiset of words is counted once by the letters it uses up, one letter at a time: the
// first letter left in an order of the pool's letters (the fewest words hold it first) must be
// used up whole by words that hold it, which can hold no letter before it, as those are gone. So
// what a leftover makes depends on the leftover alone (and on the words or lengths still to
// come), and is counted once.
class Counter {
 public:
  Counter(const WordList& list, std::string_view pool, const AnagramLimits& limits, const AnagramFilter& filter) {
    std::array<int, kLetters> count = counts_of(pool);
    for (WordIndex w : filter.with)
      for (char ch : list.word(w)) none_ |= --count[ch - 'A'] < 0;
    std::vector<std::size_t> lengths;
    none_ |= !lengths_left(list, filter, lengths);
    if (limits.max_words != 0) none_ |= filter.with.size() > limits.max_words;
    for (int c : count) letters_ += static_cast<std::size_t>(std::max(c, 0));
    if (none_) return;
    if (!filter.lengths.empty() && std::accumulate(lengths.begin(), lengths.end(), std::size_t{0}) != letters_) {
      none_ = true;
      return;
    }
    min_length_ = std::max<std::size_t>(limits.min_length, 1);
    most_ = limits.max_words == 0 ? letters_ : limits.max_words - filter.with.size();
    if (!filter.lengths.empty()) {
      // The lengths still to come, as a number: a digit for each distinct length of the diagram.
      for (std::size_t len : lengths) {
        if (std::find(diagram_.begin(), diagram_.end(), len) == diagram_.end()) diagram_.push_back(len);
      }
      place_.assign(diagram_.size(), 1);
      for (std::size_t d = 0; d < diagram_.size(); ++d) {
        const std::uint64_t n = static_cast<std::uint64_t>(std::count(lengths.begin(), lengths.end(), diagram_[d]));
        whole_diagram_ += n * place_[d];
        if (d + 1 < diagram_.size()) place_[d + 1] = place_[d] * (n + 1);
        radix_.push_back(n + 1);
      }
    }
    if (letters_ == 0 || *std::max_element(count.begin(), count.end()) > 255) return;
    std::string rest;
    for (int c = 0; c < kLetters; ++c) rest.append(static_cast<std::size_t>(count[c]), static_cast<char>('A' + c));
    layout_ = lay_out(count);
    pack(rest, layout_, pool_.data());

    // The classes of words with the same letters, each with how many words share it.
    std::map<std::string, std::uint32_t> class_of;
    std::vector<std::array<std::uint8_t, kLetters>> holds;
    for (WordIndex w : list.fitting(rest, limits.names)) {
      const std::size_t len = list.length(w);
      if (len < min_length_ || filter.excludes(w)) continue;
      if (!lengths.empty() && std::find(lengths.begin(), lengths.end(), len) == lengths.end()) continue;
      std::string key(list.word(w));
      std::sort(key.begin(), key.end());
      const auto [at, added] = class_of.emplace(key, static_cast<std::uint32_t>(size_.size()));
      if (!added) {
        ++size_[at->second];
        continue;
      }
      size_.push_back(1);
      length_.push_back(len);
      packed_.emplace_back();
      pack(key, layout_, packed_.back().data());
      holds.emplace_back();
      for (char ch : key) ++holds.back()[static_cast<std::size_t>(ch - 'A')];
    }
    // The letters in the order they are used up: those with the fewest ways to be used up first
    // (about the number of classes that hold one, to the power of the pool's count of it).
    std::array<double, kLetters> ways{};
    for (const auto& h : holds)
      for (int l = 0; l < kLetters; ++l) ways[static_cast<std::size_t>(l)] += h[static_cast<std::size_t>(l)] != 0;
    for (int l = 0; l < kLetters; ++l) {
      if (count[l] == 0) continue;
      order_.push_back(l);
      ways[static_cast<std::size_t>(l)] = std::pow(ways[static_cast<std::size_t>(l)], count[l]);
    }
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      return ways[static_cast<std::size_t>(a)] < ways[static_cast<std::size_t>(b)];
    });
    holds_ = std::move(holds);
  }

  std::uint64_t count() {
    if (none_) return 0;
    if (letters_ == 0) return 1;  // the filter's words, alone
    std::vector<std::uint32_t> all(size_.size());
    std::iota(all.begin(), all.end(), 0u);
    return walk(pool_, letters_, diagram_.empty() ? most_ : whole_diagram_, all);
  }

 private:
  struct Holder {
    std::uint32_t cls;
    std::uint32_t times;  // how many of the letter it holds
  };
  struct Key {
    Packed rem;
    std::uint64_t still;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      Packed h = k.rem;
      h[kMaxUnits - 1] ^= k.still * 0x9E3779B97F4A7C15u;
      return hash_key(h.data(), kMaxUnits);
    }
  };

  bool take(const Packed& rem, const Packed& word, Packed& out) const {
    for (int u = 0; u < layout_.units; ++u) {
      const std::uint64_t g = layout_.guards[static_cast<std::size_t>(u)];
      const std::uint64_t x = (rem[u] | g) - word[u];
      if ((x & g) != g) return false;
      out[u] = x & ~g;
    }
    return true;
  }
  std::uint32_t letter_count(const Packed& rem, int l) const {
    const std::uint64_t g = layout_.guards[static_cast<std::size_t>(layout_.unit[l])];
    const std::uint64_t field = rem[static_cast<std::size_t>(layout_.unit[l])] >> layout_.shift[l];
    // The field runs up to its guard bit.
    const int width = std::countr_zero(g >> layout_.shift[l]);
    return static_cast<std::uint32_t>(field & ((std::uint64_t{1} << width) - 1));
  }
  // What is still to come after t words of length len, or false when that is not allowed: without
  // a diagram, a number of words at most; with one, its lengths still to come.
  bool after(std::uint64_t still, std::size_t len, std::size_t t, std::uint64_t& out) const {
    if (diagram_.empty()) {
      if (t > still) return false;
      out = still - t;
      return true;
    }
    const std::size_t d = static_cast<std::size_t>(std::find(diagram_.begin(), diagram_.end(), len) - diagram_.begin());
    if ((still / place_[d]) % radix_[d] < t) return false;
    out = still - t * place_[d];
    return true;
  }

  // The multisets of words that make exactly rem (of `letters` letters), with what is still to
  // come.
  // Fit holds every class that fits rem, and maybe more.
  std::uint64_t walk(const Packed& rem, std::size_t letters, std::uint64_t still, std::span<const std::uint32_t> fit) {
    if (letters == 0) return 1;
    if (diagram_.empty()) {
      still = std::min<std::uint64_t>(still, letters / min_length_);
      if (still == 0) return 0;
    }
    const Key key{rem, still};
    if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
    int first = -1;
    for (int l : order_) {
      if (letter_count(rem, l) != 0) {
        first = l;
        break;
      }
    }
    std::uint64_t total = 0;
    if (first >= 0) {
      // The classes that fit, for the leftovers below too, and those of them that hold the letter.
      std::vector<std::uint32_t> here;
      std::vector<Holder> holders;
      Packed left{};
      std::size_t longest = 0;
      for (std::uint32_t c : fit) {
        if (!take(rem, packed_[c], left)) continue;
        here.push_back(c);
        longest = std::max(longest, length_[c]);
        if (holds_[c][static_cast<std::size_t>(first)] != 0) holders.push_back({c, holds_[c][static_cast<std::size_t>(first)]});
      }
      // Too few words left for the letters, however long the words that fit.
      const bool room = !diagram_.empty() || letters <= still * longest;
      if (room) total = use_up(holders, 0, letter_count(rem, first), rem, letters, still, here);
    }
    memo_.emplace(key, total);
    return total;
  }
  // The ways to use up `need` more of the letter with the holders from `from` on, each class taken
  // some number of times (t words of m, repeats allowed: C(m + t - 1, t) ways), then the rest.
  std::uint64_t use_up(const std::vector<Holder>& holders, std::size_t from, std::uint32_t need, const Packed& rem,
                       std::size_t letters, std::uint64_t still, std::span<const std::uint32_t> fit) {
    if (need == 0) return walk(rem, letters, still, fit);
    std::uint64_t total = 0;
    for (std::size_t i = from; i < holders.size(); ++i) {
      const Holder& h = holders[i];
      if (h.times > need) continue;
      Packed left = rem;
      std::uint64_t ways = 1;
      for (std::uint32_t t = 1; t * h.times <= need && take(left, packed_[h.cls], left); ++t) {
        std::uint64_t next = 0;
        if (!after(still, length_[h.cls], t, next)) break;
        ways = times_capped(ways, size_[h.cls] + t - 1) / t;
        const std::uint64_t below = use_up(holders, i + 1, need - t * h.times, left, letters - t * length_[h.cls], next, fit);
        total = add_capped(total, times_capped(ways, below));
      }
    }
    return total;
  }

  bool none_ = false;
  std::size_t letters_ = 0, min_length_ = 1, most_ = 0;
  // A diagram's distinct lengths, each one's digit (its place and radix) in the number of the
  // lengths still to come, and that number for the whole diagram.
  std::vector<std::size_t> diagram_;
  std::vector<std::uint64_t> place_, radix_;
  std::uint64_t whole_diagram_ = 0;
  Layout layout_;
  Packed pool_{};
  std::vector<std::uint32_t> size_;
  std::vector<std::size_t> length_;
  std::vector<Packed> packed_;
  std::vector<int> order_;
  std::vector<std::array<std::uint8_t, kLetters>> holds_;  // each class's count of each letter
  std::unordered_map<Key, std::uint64_t, KeyHash> memo_;
};

}  // namespace

std::uint64_t count_anagrams(const WordList& list, std::string_view pool, const AnagramLimits& limits,
                             const AnagramFilter& filter) {
  return Counter(list, pool, limits, filter).count();
}

}  // namespace words
