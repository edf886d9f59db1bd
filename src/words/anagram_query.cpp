// The puzzle-maker's questions: the variants of the phrase, each searched with the filter, their
// lines merged best first or written one variant after the other.
#include "words/anagram_query.h"

#include <algorithm>
#include <array>
#include <memory>
#include <queue>
#include <tuple>

#include "words/anagram_count.h"
#include "words/ranked_search.h"

namespace words {

namespace {

// Every multiset of n letters, each letter at most limit[l] times, in alphabetical order.
void multisets(const std::array<int, 26>& limit, std::size_t n, std::vector<std::string>& out,
               std::string& so_far, int from = 0) {
  if (n == 0) {
    out.push_back(so_far);
    return;
  }
  for (int l = from; l < 26; ++l) {
    if (limit[static_cast<std::size_t>(l)] == 0) continue;
    std::array<int, 26> less = limit;
    --less[static_cast<std::size_t>(l)];
    so_far += static_cast<char>('A' + l);
    multisets(less, n - 1, out, so_far, l);
    so_far.pop_back();
  }
}

// Lines of anagrams written through a buffer, up to a cap.
class Lines {
 public:
  Lines(const TextWriter& write, std::size_t max_lines) : write_(write), max_lines_(max_lines) {}
  // False once the cap is reached or a write failed.
  bool add(const WordList& list, std::string_view label, std::span<const WordIndex> words) {
    text_ += label;
    for (WordIndex w : words) {
      text_ += list.word(w);
      text_ += ' ';
    }
    text_.back() = '\n';
    ++lines_;
    if (text_.size() >= (std::size_t{1} << 16) && !flush()) return false;
    return max_lines_ == 0 || lines_ < max_lines_;
  }
  std::size_t left() const { return max_lines_ == 0 ? 0 : max_lines_ - lines_; }
  bool flush() {
    if (!text_.empty() && !failed_ && !write_(text_)) failed_ = true;
    text_.clear();
    return !failed_;
  }

 private:
  const TextWriter& write_;
  std::size_t max_lines_;
  std::size_t lines_ = 0;
  std::string text_;
  bool failed_ = false;
};

struct Forever : AnagramSink {
  bool found(std::span<const WordIndex>) override { return true; }
};

// Best first over every variant: each variant's search handed out piece by piece, merged by cost.
bool best_first(const WordList& list, const Query& q, Lines& lines) {
  const WordScores none;
  const WordScores& scores = q.print.scores ? *q.print.scores : none;
  struct Stream {
    std::unique_ptr<RankedSearch> search;
    std::unique_ptr<RankedSearch::Cursor> cursor;
    std::vector<RankedSearch::Completion> got;
    std::size_t at = 0;
  };
  // One variant's pieces are as big as one search's; many share that much.
  const std::size_t band = q.variants.size() == 1 ? RankedSearch::kBand : std::size_t{4096};
  Forever sink;
  std::vector<Stream> streams(q.variants.size());
  const auto refill = [&](Stream& s) {
    while (s.at == s.got.size() && !s.cursor->done()) {
      const std::size_t keep = lines.left() == 0 ? band : std::min(band, lines.left());
      s.search->next(*s.cursor, sink, keep, lines.left() == 0, s.got);
      s.at = 0;
    }
    return s.at < s.got.size();
  };
  using Head = std::pair<std::int32_t, std::size_t>;  // cost, variant
  std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
  for (std::size_t v = 0; v < streams.size(); ++v) {
    streams[v].search = std::make_unique<RankedSearch>(list, scores, q.variants[v].pool, q.print.limits,
                                                       q.print.question, RankWeights{}, q.filter, q.print.related);
    streams[v].cursor = std::make_unique<RankedSearch::Cursor>(*streams[v].search);
    if (refill(streams[v])) heads.emplace(streams[v].got[0].cost, v);
  }
  std::vector<WordIndex> shown;
  while (!heads.empty()) {
    const std::size_t v = heads.top().second;
    heads.pop();
    Stream& s = streams[v];
    shown = s.got[s.at++].shown;
    in_diagram_order(list, q.filter.lengths, shown);
    if (!lines.add(list, q.variants[v].label, shown)) return true;
    if (refill(s)) heads.emplace(s.got[s.at].cost, v);
  }
  return true;
}

// The search's order for one variant: the words of the filter taken off, the rest searched among
// the words allowed (a list of its own when some are left out), the filter's words put back in
// list order, which keeps the search's order.
class ByWords : public AnagramSink {
 public:
  ByWords(const WordList& list, const Query& q, const Variant& v, Lines& lines)
      : list_(list), q_(q), v_(v), lines_(lines) {}

  // False when the lines are done (their cap, or a failed write).
  bool run() {
    std::array<int, 26> count{};
    for (char ch : v_.pool) ++count[static_cast<std::size_t>(ch - 'A')];
    with_ = q_.filter.with;
    std::sort(with_.begin(), with_.end());
    for (WordIndex w : with_)
      for (char ch : list_.word(w))
        if (--count[static_cast<std::size_t>(ch - 'A')] < 0) return true;
    if (!lengths_left(list_, q_.filter, left_)) return true;
    const AnagramLimits& limits = q_.print.limits;
    if (limits.max_words != 0 && with_.size() > limits.max_words) return true;
    std::string rest;
    for (int c = 0; c < 26; ++c) rest.append(static_cast<std::size_t>(count[static_cast<std::size_t>(c)]), static_cast<char>('A' + c));
    std::size_t left_letters = 0;
    for (std::size_t len : left_) left_letters += len;
    if (!q_.filter.lengths.empty() && left_letters != rest.size()) return true;
    if (rest.empty()) {
      if (with_.empty()) return true;
      return emit({});
    }
    AnagramLimits sub_limits = limits;
    if (limits.max_words != 0) {
      // The words given are all there is room for.
      if (limits.max_words == with_.size()) return true;
      sub_limits.max_words = limits.max_words - with_.size();
    }
    const WordList* searched = &list_;
    WordList own;
    if (!q_.filter.without.empty() || !q_.filter.lengths.empty()) {
      std::string text;
      for (WordIndex w : list_.fitting(rest, limits.names)) {
        const std::size_t len = list_.length(w);
        if (q_.filter.excludes(w)) continue;
        if (!left_.empty() && std::find(left_.begin(), left_.end(), len) == left_.end()) continue;
        std::string word(list_.word(w));
        // A common word in small letters, a name in capitals: the copy tells them apart as the
        // list does.
        if (!list_.is_name(w)) std::transform(word.begin(), word.end(), word.begin(), [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        text += word + '\n';
        original_.push_back(w);
      }
      own = WordList(std::move(text));
      searched = &own;
    }
    const AnagramSearch search(*searched, rest, sub_limits);
    std::size_t fewest = search.fewest_words(), most = search.most_words();
    if (!left_.empty()) fewest = most = left_.size();
    for (std::size_t k = fewest; k <= most; ++k)
      if (!search.run(k, *this)) return false;
    return true;
  }

  bool found(std::span<const WordIndex> words) override {
    std::vector<WordIndex> found(words.begin(), words.end());
    if (!original_.empty())
      for (WordIndex& w : found) w = original_[w];
    if (!left_.empty()) {
      std::vector<std::size_t> lengths;
      for (WordIndex w : found) lengths.push_back(list_.length(w));
      std::sort(lengths.begin(), lengths.end(), std::greater<>());
      if (lengths != left_) return true;
    }
    return emit(found);
  }

 private:
  bool emit(const std::vector<WordIndex>& found) {
    std::vector<WordIndex> all;
    std::merge(found.begin(), found.end(), with_.begin(), with_.end(), std::back_inserter(all));
    in_diagram_order(list_, q_.filter.lengths, all);
    return lines_.add(list_, v_.label, all);
  }

  const WordList& list_;
  const Query& q_;
  const Variant& v_;
  Lines& lines_;
  std::vector<WordIndex> with_;
  std::vector<std::size_t> left_;      // the diagram's lengths for the searched words, longest first
  std::vector<WordIndex> original_;   // the own list's words in the whole list
};

}  // namespace

std::vector<Variant> variants_of(std::string_view letters, std::string_view drop, std::string_view add, bool change,
                                 std::string& error) {
  std::array<int, 26> count{};
  for (char ch : letters) ++count[static_cast<std::size_t>(ch - 'A')];
  std::size_t drop_any = change ? 1 : 0, add_any = change ? 1 : 0;
  std::string added;
  for (char ch : drop) {
    if (ch == '?') {
      ++drop_any;
    } else if (--count[static_cast<std::size_t>(ch - 'A')] < 0) {
      error = std::string("the phrase has no ") + ch + " left to take away";
      return {};
    }
  }
  for (char ch : add) {
    if (ch == '?') {
      ++add_any;
    } else {
      added += ch;
    }
  }
  std::size_t left = 0;
  for (int c : count) left += static_cast<std::size_t>(c);
  if (drop_any > left) {
    error = "the phrase has fewer letters than are to be taken away";
    return {};
  }
  std::vector<std::string> dropped, adding;
  std::string so_far;
  multisets(count, drop_any, dropped, so_far);
  std::array<int, 26> any_letter;
  any_letter.fill(static_cast<int>(add_any));
  multisets(any_letter, add_any, adding, so_far);
  std::vector<Variant> out;
  for (const std::string& d : dropped) {
    for (const std::string& a : adding) {
      // A letter taken and given back is no change.
      if (std::any_of(d.begin(), d.end(), [&](char ch) { return a.find(ch) != std::string::npos; })) continue;
      std::array<int, 26> c = count;
      for (char ch : d) --c[static_cast<std::size_t>(ch - 'A')];
      for (char ch : added + a) ++c[static_cast<std::size_t>(ch - 'A')];
      Variant v;
      for (int l = 0; l < 26; ++l) v.pool.append(static_cast<std::size_t>(c[static_cast<std::size_t>(l)]), static_cast<char>('A' + l));
      if (!d.empty() && !a.empty()) {
        v.label = d + ">" + a + ": ";
      } else if (!d.empty() || !a.empty()) {
        v.label = d + a + ": ";
      }
      out.push_back(std::move(v));
    }
  }
  return out;
}

bool print_query(const WordList& list, const Query& q, const TextWriter& write) {
  if (q.variants.size() == 1 && q.variants[0].label.empty() && q.filter.empty())
    return print_anagrams(list, q.variants[0].pool, q.print, write);
  Lines lines(write, q.print.max_lines);
  if (q.print.order == Order::Best) {
    best_first(list, q, lines);
  } else {
    for (const Variant& v : q.variants) {
      ByWords by_words(list, q, v, lines);
      if (!by_words.run()) break;
    }
  }
  return lines.flush();
}

std::uint64_t count_query(const WordList& list, const Query& q) {
  std::uint64_t total = 0;
  for (const Variant& v : q.variants) {
    const std::uint64_t n = count_anagrams(list, v.pool, q.print.limits, q.filter);
    total = n > kMostCounted - total ? kMostCounted : total + n;
  }
  return total;
}

}  // namespace words
