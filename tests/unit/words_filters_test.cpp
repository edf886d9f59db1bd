// The puzzle-maker's filters and the count against the exhaustive search filtered by hand: on
// random small lists and pools, best first and by words, each filter gives exactly the lines of
// the whole list that qualify, in the same order, and the count is their number.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "words/anagram_count.h"
#include "words/anagram_query.h"
#include "words/ranking.h"
#include "words/word_list.h"
#include "support/words_support.h"

using words::WordIndex;
using words::WordList;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::string printed(const WordList& list, const words::Query& q) {
  std::string out;
  EXPECT_TRUE(words::print_query(list, q, [&](std::string_view t) {
    out += t;
    return true;
  }));
  return out;
}

WordIndex index_of(const WordList& list, std::string_view word) {
  for (WordIndex w = 0; w < list.size(); ++w)
    if (list.word(w) == word) return w;
  return 0;
}

// A line rearranged to the diagram: for each length in turn, the first word left of that length.
std::string in_diagram(const std::vector<std::string>& ws, const std::vector<std::size_t>& lengths) {
  std::vector<bool> used(ws.size(), false);
  std::string out;
  for (std::size_t len : lengths) {
    for (std::size_t i = 0; i < ws.size(); ++i) {
      if (!used[i] && ws[i].size() == len) {
        used[i] = true;
        out += (out.empty() ? "" : " ") + ws[i];
        break;
      }
    }
  }
  return out;
}

struct Fixture {
  WordList list;
  words::WordScores scores;
  std::string pool;
};

Fixture random_fixture(std::mt19937& rng, int round) {
  const std::string letters = "AEILNORST";
  std::string lines, rank(words::kRankHeader);
  rank += '\n';
  for (const std::string& w : testing_support::random_words(rng, 8 + static_cast<int>(rng() % 25), letters)) {
    // Some names, written with a capital.
    std::string line = w;
    if (rng() % 5 != 0) std::transform(line.begin(), line.end(), line.begin(), [](char c) { return static_cast<char>(c - 'A' + 'a'); });
    lines += line + "\n";
    rank += w + "\t" + std::to_string(300 + 100 * (rng() % 6)) + "\t" + (rng() % 2 ? "20" : "2") + "\n";
  }
  Fixture f{WordList(lines), {}, {}};
  f.scores = words::read_scores(f.list, rank);
  // Words repeated often: pools built from words of the list, some twice.
  for (int k = 0; k < 1 + round % 3; ++k) f.pool += f.list.word(static_cast<WordIndex>(rng() % f.list.size()));
  if (round % 4 == 0) f.pool += f.pool.substr(0, 2);
  std::sort(f.pool.begin(), f.pool.end());
  return f;
}

}  // namespace

TEST(AnagramFilters, EachEqualsFilteringTheWholeListByHand) {
  std::mt19937 rng(20270321);
  for (int round = 0; round < 80; ++round) {
    const Fixture f = random_fixture(rng, round);
    for (const words::Order order : {words::Order::Best, words::Order::Words}) {
      words::Query whole;
      whole.print.order = order;
      whole.print.scores = &f.scores;
      whole.print.limits.max_words = rng() % 2 ? 0 : 2 + rng() % 3;
      whole.variants = {{f.pool, ""}};
      const std::vector<std::string> all = lines_of(printed(f.list, whole));
      SCOPED_TRACE("pool " + f.pool + " round " + std::to_string(round) + (order == words::Order::Best ? " best" : " words"));
      EXPECT_EQ(words::count_query(f.list, whole), all.size());

      // --with: a word of a line (twice when it comes twice), and one the pool cannot hold.
      std::vector<std::string> with;
      if (!all.empty()) {
        const std::vector<std::string> ws = words_of(all[rng() % all.size()]);
        with.push_back(ws[rng() % ws.size()]);
        if (rng() % 3 == 0) with.push_back(with[0]);
      } else {
        with.push_back(std::string(f.list.word(0)));
      }
      words::Query q = whole;
      for (const std::string& w : with) q.filter.with.push_back(index_of(f.list, w));
      std::vector<std::string> expected;
      for (const std::string& line : all) {
        std::vector<std::string> ws = words_of(line);
        bool holds = true;
        for (const std::string& w : with) {
          const auto at = std::find(ws.begin(), ws.end(), w);
          if (at == ws.end()) {
            holds = false;
            break;
          }
          ws.erase(at);
        }
        if (holds) expected.push_back(line);
      }
      EXPECT_EQ(lines_of(printed(f.list, q)), expected) << "--with " << with[0] << " x" << with.size();
      EXPECT_EQ(words::count_query(f.list, q), expected.size());

      // --without: two words of the list.
      q = whole;
      const std::string out1(f.list.word(static_cast<WordIndex>(rng() % f.list.size())));
      const std::string out2(f.list.word(static_cast<WordIndex>(rng() % f.list.size())));
      q.filter.without = {index_of(f.list, out1), index_of(f.list, out2)};
      std::sort(q.filter.without.begin(), q.filter.without.end());
      expected.clear();
      for (const std::string& line : all) {
        const std::vector<std::string> ws = words_of(line);
        if (std::find(ws.begin(), ws.end(), out1) == ws.end() && std::find(ws.begin(), ws.end(), out2) == ws.end())
          expected.push_back(line);
      }
      EXPECT_EQ(lines_of(printed(f.list, q)), expected) << "--without " << out1 << " " << out2;
      EXPECT_EQ(words::count_query(f.list, q), expected.size());

      // --lengths: the lengths of a line in an order of their own, or a diagram no line has.
      q = whole;
      if (!all.empty()) {
        for (const std::string& w : words_of(all[rng() % all.size()])) q.filter.lengths.push_back(w.size());
        std::shuffle(q.filter.lengths.begin(), q.filter.lengths.end(), rng);
      } else {
        q.filter.lengths = {f.pool.size()};
      }
      std::vector<std::size_t> sorted_lengths = q.filter.lengths;
      std::sort(sorted_lengths.begin(), sorted_lengths.end());
      expected.clear();
      for (const std::string& line : all) {
        const std::vector<std::string> ws = words_of(line);
        std::vector<std::size_t> ls;
        for (const std::string& w : ws) ls.push_back(w.size());
        std::sort(ls.begin(), ls.end());
        if (ls == sorted_lengths) expected.push_back(in_diagram(ws, q.filter.lengths));
      }
      EXPECT_EQ(lines_of(printed(f.list, q)), expected) << "--lengths";
      EXPECT_EQ(words::count_query(f.list, q), expected.size());

      // --no-names.
      q = whole;
      q.print.limits.names = words::Names::LeftOut;
      expected.clear();
      for (const std::string& line : all) {
        bool name = false;
        for (const std::string& w : words_of(line)) name |= f.list.is_name(index_of(f.list, w));
        if (!name) expected.push_back(line);
      }
      EXPECT_EQ(lines_of(printed(f.list, q)), expected) << "--no-names";
      EXPECT_EQ(words::count_query(f.list, q), expected.size());
    }
  }
}

// A letter taken away by `?`, best first over every choice: the lines of each choice's own
// search, merged by score, each after its letter; the count is their number. A pool with a letter
// repeated gives that letter once.
TEST(AnagramFilters, AnyLetterTakenAwayOrAddedMergesEveryChoiceBestFirst) {
  std::mt19937 rng(7);
  for (int round = 0; round < 30; ++round) {
    const Fixture f = random_fixture(rng, round);
    for (const bool adding : {false, true}) {
      std::string error;
      const std::vector<words::Variant> variants =
          words::variants_of(f.pool, adding ? "" : "?", adding ? "?" : "", false, error);
      ASSERT_EQ(error, "");
      std::string distinct = f.pool;
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      ASSERT_EQ(variants.size(), adding ? 26u : distinct.size());
      words::Query q;
      q.print.scores = &f.scores;
      q.variants = variants;
      // Each choice alone, with its score, merged by hand: score, then the choice's place.
      struct Line {
        std::int32_t cost;
        std::size_t variant;
        std::string text;
      };
      std::vector<Line> expected;
      std::uint64_t total = 0;
      const words::Scorer scorer(f.list, f.scores, "");
      for (std::size_t v = 0; v < variants.size(); ++v) {
        words::Query one = q;
        one.variants = {{variants[v].pool, ""}};
        total += words::count_query(f.list, one);
        for (const std::string& line : lines_of(printed(f.list, one))) {
          std::vector<WordIndex> ws;
          for (const std::string& w : words_of(line)) ws.push_back(index_of(f.list, w));
          // Scored as the search scores a completion, its words in list order: past seven words
          // the best order is greedy, and a greedy order depends on where it starts.
          std::sort(ws.begin(), ws.end());
          expected.push_back({scorer.score(ws), v, variants[v].label + line});
        }
      }
      std::stable_sort(expected.begin(), expected.end(), [](const Line& a, const Line& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.variant < b.variant;
      });
      std::vector<std::string> texts;
      for (const Line& l : expected) texts.push_back(l.text);
      SCOPED_TRACE("pool " + f.pool + (adding ? " --add ?" : " --drop ?"));
      EXPECT_EQ(lines_of(printed(f.list, q)), texts);
      EXPECT_EQ(words::count_query(f.list, q), total);
      EXPECT_EQ(total, texts.size());
    }
  }
}

TEST(AnagramFilters, TheChoicesOfTheLettersTakenAwayAndAdded) {
  std::string error;
  const auto labels = [&](std::string_view letters, std::string_view drop, std::string_view add, bool change) {
    std::vector<std::string> out;
    for (const words::Variant& v : words::variants_of(letters, drop, add, change, error)) out.push_back(v.label + v.pool);
    return out;
  };
  // A repeated letter is one choice; two `?` are each multiset once.
  EXPECT_EQ(labels("AAB", "?", "", false), (std::vector<std::string>{"A: AB", "B: AA"}));
  EXPECT_EQ(labels("AAB", "??", "", false), (std::vector<std::string>{"AA: B", "AB: A"}));
  EXPECT_EQ(labels("AB", "A", "C", false), (std::vector<std::string>{"BC"}));
  // A change never gives the letter back.
  const std::vector<std::string> changed = labels("AB", "", "", true);
  EXPECT_EQ(changed.size(), 2u * 25u);
  EXPECT_EQ(changed.front(), "A>B: BB");
  EXPECT_EQ(std::count_if(changed.begin(), changed.end(), [](const std::string& s) { return s.starts_with("A>A"); }), 0);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(labels("AB", "C", "", false).empty());
  EXPECT_EQ(error, "the phrase has no C left to take away");
}

// Billions at once, against numbers worked out by hand.
TEST(AnagramFilters, CountsWhatNoListingCould) {
  // The 24 orders of ABCD, all words: twenty of them, repeats allowed, make the pool of twenty
  // of each letter in C(24 + 20 - 1, 20) ways.
  std::string lines;
  std::string abcd = "abcd";
  do {
    lines += abcd + "\n";
  } while (std::next_permutation(abcd.begin(), abcd.end()));
  std::string pool;
  for (char c = 'A'; c <= 'D'; ++c) pool += std::string(20, c);
  EXPECT_EQ(words::count_anagrams(WordList(lines), pool, {}), 960566918220u);
  // A and AA: AA from none to ten times, the rest in A; at most 12 words leaves the three with
  // the most AA.
  const WordList as("a\naa\n");
  EXPECT_EQ(words::count_anagrams(as, std::string(20, 'A'), {}), 11u);
  words::AnagramLimits at_most;
  at_most.max_words = 12;
  EXPECT_EQ(words::count_anagrams(as, std::string(20, 'A'), at_most), 3u);
  // The diagram 2 2 1 1 of AAAAAA: AA twice and A twice, one way.
  words::AnagramFilter diagram;
  diagram.lengths = {2, 1, 2, 1};
  EXPECT_EQ(words::count_anagrams(as, std::string(6, 'A'), {}, diagram), 1u);
}
