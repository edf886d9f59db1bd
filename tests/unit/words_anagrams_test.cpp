// Whole anagrams without a screen: the search against a brute-force reference, its order and
// limits, the split by first word, and the printed lines whatever the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "words/anagram_print.h"
#include "words/anagram_search.h"
#include "words/word_list.h"
#include "support/words_support.h"

using words::AnagramLimits;
using words::WordIndex;
using words::WordList;

namespace {

using Completion = std::vector<WordIndex>;

// Keeps what the search hands over, in its order.
struct Collect : words::AnagramSink {
  // Each completion is copied out of the span, so it stays valid after found returns, and the
  // order of arrival can be compared.
  std::vector<Completion> all;
  std::size_t stop_after = 0;  // 0: never stop
  bool found(std::span<const WordIndex> words) override {
    all.emplace_back(words.begin(), words.end());
    // The completion that reaches the limit is kept before the answer is false: with stop_after 3,
    // the first two calls return true, the third false, and three are held.
    return stop_after == 0 || all.size() < stop_after;
  }
};

// Every multiset of words whose letters are the pool's: each completion's words in list order,
// the completions sorted by number of words, then word by word.
std::vector<Completion> brute_force(const WordList& list, std::string_view pool, const AnagramLimits& limits) {
  std::vector<Completion> out;
  testing_support::every_completion(list, pool, limits, [&](const Completion& c) { out.push_back(c); });
  std::stable_sort(out.begin(), out.end(), [](const Completion& a, const Completion& b) { return a.size() < b.size(); });
  return out;
}

std::vector<Completion> searched(const WordList& list, std::string_view pool, const AnagramLimits& limits = {}) {
  Collect c;
  // Collect never stops with stop_after at 0, so the search must report that it ran to its end.
  EXPECT_TRUE(words::whole_anagrams(list, pool, limits, c));
  return c.all;
}

std::vector<std::string> lines_of(const WordList& list, const std::vector<Completion>& all) {
  std::vector<std::string> out;
  for (const Completion& c : all) {
    std::string line;
    for (WordIndex w : c) line += (line.empty() ? "" : " ") + std::string(list.word(w));
    out.push_back(line);
  }
  return out;
}

// Groups such as roma, ramo, amor and mora share their letters, so one pool has many completions.
// Don counts as a name: both completions of DONIVA need it, and leaving names out leaves none.
const char* const kFixture =
    "roma\nramo\namor\nora\nmora\nor\nma\nam\nmo\nra\ncane\nacne\nacino\nciao\nmondo\nmodo\nnodo\ndono\n"
    "oca\ncaio\nda\nio\nno\nnon\nDon\nIVA\nvia\nva\n";

}  // namespace

TEST(WholeAnagrams, MatchTheBruteForceOnSmallFixtures) {
  const WordList list(kFixture);
  struct Case {
    const char* what;
    std::string pool;
    AnagramLimits limits;
  };
  // The limits are, in order, the most words, with 0 for no limit, the shortest word allowed, and
  // whether names take part.
  const Case cases[] = {
      {"repeated letters", "ROMA AMOR", {}},
      {"a word used twice", "CANECANE", {}},
      {"blanks and small letters in the residue", " ci ao  MON do ", {}},
      {"no completion", "XYZ", {}},
      {"an empty residue", "   ", {}},
      {"at most two words", "ROMA AMOR", {2, 2, words::Names::Included}},
      {"no word under three letters", "ROMA AMOR", {0, 3, words::Names::Included}},
      {"names left out", "DONIVA", {0, 2, words::Names::LeftOut}},
      {"names in", "DONIVA", {0, 2, words::Names::Included}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Completion> want = brute_force(list, c.pool, c.limits);
    // The lists are compared as they come, so the order is checked along with the content.
    EXPECT_EQ(lines_of(list, searched(list, c.pool, c.limits)), lines_of(list, want));
  }
  // The fixtures reach what they are named after.
  EXPECT_EQ(lines_of(list, searched(list, "CANECANE"))[0], "ACNE ACNE");
  EXPECT_TRUE(searched(list, "XYZ").empty());
  EXPECT_TRUE(searched(list, "  ").empty());
  EXPECT_EQ(lines_of(list, searched(list, "DONIVA", {0, 2, words::Names::Included})),
            (std::vector<std::string>{"DON IVA", "DON VIA"}));
  EXPECT_TRUE(searched(list, "DONIVA", {0, 2, words::Names::LeftOut}).empty());
}

TEST(WholeAnagrams, MatchTheBruteForceOnRandomListsAndPools) {
  // The fixed seed repeats the same lists and pools on every run, so a failing round can be run
  // again.
  std::mt19937 rng(20260321);
  // Few letters, so that words share them and completions are many.
  const std::string letters = "AAEEIORMNC";
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    const int count = std::uniform_int_distribution<int>(5, 40)(rng);
    for (int i = 0; i < count; ++i) {
      const int len = std::uniform_int_distribution<int>(2, 5)(rng);
      for (int k = 0; k < len; ++k) text += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(rng)];
      text += '\n';
    }
    const WordList list(text);
    std::string pool;
    const int pool_len = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int k = 0; k < pool_len; ++k) pool += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(rng)];
    // Most words goes through 0 to 3 and shortest word through 2 to 4. Round 7 gives 3 and 3; the
    // twelve pairs each come up five times in 60 rounds.
    const AnagramLimits limits{static_cast<std::size_t>(round % 4), static_cast<std::size_t>(2 + round % 3),
                               words::Names::Included};
    EXPECT_EQ(lines_of(list, searched(list, pool, limits)), lines_of(list, brute_force(list, pool, limits)))
        << "pool " << pool;
  }
}

TEST(WholeAnagrams, FewestWordsFirstThenWordByWordInListOrder) {
  const WordList list(kFixture);
  const std::vector<std::string> got = lines_of(list, searched(list, "ROMA AMOR"));
  // One line per multiset: each line's words longest first, then alphabetical; lines of fewer
  // words first, then by first word in that order, then by second.
  const std::vector<std::string> head = {"AMOR AMOR", "AMOR MORA", "AMOR RAMO", "AMOR ROMA", "MORA MORA",
                                         "MORA RAMO", "MORA ROMA", "RAMO RAMO", "RAMO ROMA", "ROMA ROMA",
                                         "AMOR AM OR"};
  // Must stop the test when there are too few lines, since the next check reads head.size() of
  // them. Four words of four letters make 4 + 3 + 2 + 1 = 10 pairs, and the eleventh line is the
  // first of three words.
  ASSERT_GE(got.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  std::vector<std::string> once = got;
  // std::unique finds only neighbours that are equal, so the lines are sorted first.
  std::sort(once.begin(), once.end());
  EXPECT_EQ(std::unique(once.begin(), once.end()), once.end()) << "a multiset twice";
}

TEST(WholeAnagrams, TheSplitByFirstWordAddsUpToTheWhole) {
  const WordList list(kFixture);
  const words::AnagramSearch search(list, "CIAO MONDO ROMA", {});
  // With a single first word the split would be the whole search, and the comparison would show
  // nothing.
  ASSERT_GT(search.first_words(), 1u);
  for (std::size_t k = search.fewest_words(); k <= search.most_words(); ++k) {
    SCOPED_TRACE(k);
    Collect whole, parts;
    EXPECT_TRUE(search.run(k, whole));
    // One scratch serves every first word in turn, so a run must not depend on what the one before
    // left in it.
    words::AnagramScratch scratch;
    for (std::size_t f = 0; f < search.first_words(); ++f) EXPECT_TRUE(search.run(k, f, parts, scratch));
    // The parts are gathered in order of first word and must equal the whole in sequence, not just
    // as a set.
    EXPECT_EQ(parts.all, whole.all);
  }
}

TEST(WholeAnagrams, TheSinkStopsTheSearch) {
  const WordList list(kFixture);
  Collect c;
  c.stop_after = 3;
  EXPECT_FALSE(words::whole_anagrams(list, "ROMA AMOR", {}, c));
  EXPECT_EQ(c.all.size(), 3u);

  // Asked now and then, go_on stops a search whatever it finds: here one with billions of ways.
  struct Refuse : words::AnagramSink {
    int asked = 0;
    bool found(std::span<const WordIndex>) override { return true; }
    // Agrees the first time and refuses the second. Since found always agrees, only this can end
    // the search.
    bool go_on() override { return ++asked < 2; }
  } refuse;
  // All 25 words of two letters and 125 of three from a to e, against a pool with six of each
  // letter.
  std::string text;
  for (char a = 'a'; a <= 'e'; ++a) {
    for (char b = 'a'; b <= 'e'; ++b) {
      text += std::string{a, b, '\n'};
      for (char c = 'a'; c <= 'e'; ++c) text += std::string{a, b, c, '\n'};
    }
  }
  const WordList many(text);
  EXPECT_FALSE(words::whole_anagrams(many, "ABCDEABCDEABCDEABCDEABCDEABCDE", {}, refuse));
  // Exactly two: once refused, the search must not ask again.
  EXPECT_EQ(refuse.asked, 2);
}

TEST(PrintedAnagrams, TheSameLinesWhateverTheThreadsAndCutAtTheLimit) {
  const WordList list(kFixture);
  const auto print = [&](std::string_view pool, words::PrintOptions o) {
    std::string out;
    EXPECT_TRUE(words::print_anagrams(list, pool, o, [&](std::string_view t) {
      out += t;
      return true;
    }));
    return out;
  };
  words::PrintOptions one;
  one.order = words::Order::Words;
  const std::string all = print("CIAO MONDO ROMA", one);
  std::string want;
  for (const std::string& line : lines_of(list, brute_force(list, "CIAO MONDO ROMA", {}))) want += line + "\n";
  EXPECT_EQ(all, want);
  ASSERT_GT(std::count(all.begin(), all.end(), '\n'), 10);

  words::PrintOptions two = one;
  two.threads = 2;
  EXPECT_EQ(print("CIAO MONDO ROMA", two), all);
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    words::PrintOptions cut = one;
    cut.threads = threads;
    cut.max_lines = 7;
    std::size_t seventh = 0;
    for (int i = 0; i < 7; ++i) seventh = all.find('\n', seventh) + 1;
    EXPECT_EQ(print("CIAO MONDO ROMA", cut), all.substr(0, seventh));
  }
  EXPECT_EQ(print("XYZ", two), "");

  // A write that fails ends the work and says so.
  int writes = 0;
  EXPECT_FALSE(words::print_anagrams(list, "CIAO MONDO ROMA", two, [&](std::string_view) { return ++writes > 1000; }));
  EXPECT_EQ(writes, 1);
}

// A first word with more lines than a thread keeps before its turn: the thread waits for its turn
// and writes them itself, the lines in the same order as one thread's.
TEST(PrintedAnagrams, AFirstWordsManyLinesComeInOrderFromAnyThread) {
  // Every letter of 13 and every pair of them: the completions are the ways of pairing some of
  // the letters, 568,504 lines, tens of thousands under each first word.
  const std::string letters = "ABCDEFGHIJKLM";
  std::string text;
  for (char a : letters) {
    text += std::string(1, a) + "\n";
    for (char b : letters)
      if (b > a) text += std::string{a, b} + "\n";
  }
  const WordList list(text);
  const auto print = [&](unsigned threads) {
    words::PrintOptions o;
    o.order = words::Order::Words;
    o.threads = threads;
    std::string out;
    EXPECT_TRUE(words::print_anagrams(list, letters, o, [&](std::string_view t) {
      out += t;
      return true;
    }));
    return out;
  };
  const std::string one = print(1);
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 568504);
  EXPECT_EQ(print(3), one);
}
