// Best first: the score's parts on tiny fixtures, and the ranked search against the exhaustive
// ranking of a brute-force reference on random lists and pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "words/anagram_print.h"
#include "words/ranked_search.h"
#include "words/ranking.h"
#include "words/related.h"
#include "words/word_list.h"
#include "support/words_support.h"

using words::WordIndex;
using words::WordList;

namespace {

using Completion = std::vector<WordIndex>;

struct Collect : words::AnagramSink {
  std::vector<Completion> all;
  bool found(std::span<const WordIndex> words) override {
    all.emplace_back(words.begin(), words.end());
    return true;
  }
};

// A ranking file's text from lines "WORD COST TAGS".
std::string rank_text(const std::vector<std::string>& lines) {
  std::string text(words::kRankHeader);
  text += '\n';
  for (std::string line : lines) {
    std::replace(line.begin(), line.end(), ' ', '\t');
    text += line + '\n';
  }
  return text;
}

std::string text_of(const WordList& list, std::span<const WordIndex> ws) {
  std::string out;
  for (WordIndex w : ws) out += (out.empty() ? "" : " ") + std::string(list.word(w));
  return out;
}

WordIndex index_of(const WordList& list, std::string_view word) {
  for (WordIndex w = 0; w < list.size(); ++w)
    if (list.word(w) == word) return w;
  ADD_FAILURE() << word << " is not in the list";
  return 0;
}

// Tags in the ranking file's hexadecimal: article, noun, adjective fields (masculine singular 1,
// feminine singular 2, masculine plural 4, feminine plural 8).
constexpr const char* kLa = "2";     // article, feminine singular
constexpr const char* kIl = "1";     // article, masculine singular
constexpr const char* kCasa = "20";  // noun, feminine singular
constexpr const char* kBella = "200";
constexpr const char* kBello = "100";

const WordList& grammar_list() {
  static const WordList list("la\nil\ncasa\nbella\nbello\n");
  return list;
}
const words::WordScores& grammar_scores() {
  static const words::WordScores scores = words::read_scores(
      grammar_list(), rank_text({std::string("LA 600 ") + kLa, std::string("IL 600 ") + kIl,
                                 std::string("CASA 1100 ") + kCasa, std::string("BELLA 1300 ") + kBella,
                                 std::string("BELLO 1300 ") + kBello}));
  return scores;
}

std::int32_t score_of(const words::Scorer& scorer, const WordList& list, std::vector<std::string> ws,
                      std::string* shown = nullptr) {
  std::vector<WordIndex> idx;
  for (const std::string& w : ws) idx.push_back(index_of(list, w));
  const std::int32_t s = scorer.score(idx);
  if (shown) *shown = text_of(list, idx);
  return s;
}

}  // namespace

TEST(Ranking, AgreementBeatsDisagreement) {
  const words::Scorer scorer(grammar_list(), grammar_scores(), "");
  // The same costs word for word: only grammar tells them apart.
  EXPECT_LT(score_of(scorer, grammar_list(), {"LA", "CASA", "BELLA"}),
            score_of(scorer, grammar_list(), {"IL", "CASA", "BELLO"}));
  EXPECT_LT(score_of(scorer, grammar_list(), {"LA", "CASA"}), score_of(scorer, grammar_list(), {"IL", "CASA"}));
}

TEST(Ranking, BestWordOrder) {
  const words::Scorer scorer(grammar_list(), grammar_scores(), "");
  // Every order given comes out as article, noun, adjective.
  for (std::vector<std::string> order : {std::vector<std::string>{"BELLA", "CASA", "LA"},
                                         std::vector<std::string>{"CASA", "LA", "BELLA"},
                                         std::vector<std::string>{"LA", "BELLA", "CASA"}}) {
    std::string shown;
    score_of(scorer, grammar_list(), order, &shown);
    EXPECT_EQ(shown, "LA CASA BELLA");
  }
}

TEST(Ranking, QuestionWordsWorthLess) {
  const words::Scorer plain(grammar_list(), grammar_scores(), "");
  const words::Scorer asked(grammar_list(), grammar_scores(), "la càsa");
  EXPECT_EQ(asked.word_cost(index_of(grammar_list(), "CASA")) - plain.word_cost(index_of(grammar_list(), "CASA")),
            words::RankWeights{}.question_word);
  EXPECT_EQ(asked.word_cost(index_of(grammar_list(), "BELLA")), plain.word_cost(index_of(grammar_list(), "BELLA")));
  // Asked for "la casa", the search does not give the question back first.
  const WordList list("la\ncasa\nsala\nca\n");
  const words::WordScores scores = words::read_scores(
      list, rank_text({"LA 600 2", "CASA 1100 20", "SALA 1500 20", "CA 1500 0"}));
  Collect c;
  words::ranked_anagrams(list, scores, "LACASA", {}, "la casa", c);
  ASSERT_FALSE(c.all.empty());
  EXPECT_NE(text_of(list, c.all.front()), "LA CASA");
}

TEST(Ranking, ScoresFromTheFile) {
  const WordList list("casa\nmare\nzzz\nre\nmarea\n");
  // A wrong header gives no data; a word the file lacks costs more than the rarest it holds.
  EXPECT_TRUE(words::read_scores(list, "CASA\t100\t0\n").empty());
  // Lines in any order, of any length; a word given twice keeps its first line; a broken line,
  // word or grammar, is left out.
  const words::WordScores s = words::read_scores(
      list, rank_text({"RE 500 10000", "MARE 900 10", "CASA 1100 20", "BAD x 0", "MAREA 700 20", "CASA 100 0",
                       "+ 17 32 -800", "+ 31 x 5", "+ 40 1 5", "+ 1 2"}));
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.at(index_of(list, "CASA")).cost, 1100u);
  EXPECT_EQ(s.at(index_of(list, "CASA")).tags, 0x20u);
  EXPECT_EQ(s.at(index_of(list, "RE")).cost, 500u);
  EXPECT_EQ(s.at(index_of(list, "MAREA")).cost, 700u);
  EXPECT_EQ(s.at(index_of(list, "MARE")).tags, 0x10u);
  EXPECT_EQ(s.at(index_of(list, "ZZZ")).cost, 1300u);
  ASSERT_EQ(s.follows.size(), std::size_t{words::tag::kReadings * words::tag::kReadings});
  EXPECT_EQ(s.follows[17 * words::tag::kReadings + 32], -800);
  EXPECT_EQ(static_cast<std::size_t>(std::count(s.follows.begin(), s.follows.end(), 0)), s.follows.size() - 1);
  // No grammar lines: none.
  EXPECT_TRUE(words::read_scores(list, rank_text({"CASA 1100 20"})).follows.empty());
}

TEST(Ranking, NeighboursThatSeldomFollowCostMore) {
  // MA a conjunction, CASA and ROSA feminine nouns, ROSA an adjective too.
  const WordList list("ma\ncasa\nrosa\n");
  const std::vector<std::string> lines = {"MA 500 20000", "CASA 1000 20", "ROSA 1000 220"};
  const words::WordScores plain = words::read_scores(list, rank_text(lines));
  std::vector<std::string> with_grammar(lines);
  // A conjunction seldom ends a sentence, less seldom begins one; a noun seldom follows a noun,
  // and ROSA read as an adjective follows one more often than by chance.
  for (const char* line : {"+ 17 32 -900", "+ 31 17 -300", "+ 5 5 -200", "+ 5 9 100"}) with_grammar.push_back(line);
  const words::WordScores grammar = words::read_scores(list, rank_text(with_grammar));
  const words::Scorer without(list, plain, ""), with(list, grammar, "");
  struct Case {
    std::vector<std::string> given;
    std::string shown;
    std::int32_t more;  // what the grammar lines add to the score
  };
  for (const Case& c : {Case{{"CASA", "MA"}, "MA CASA", 300}, Case{{"MA", "CASA"}, "MA CASA", 300},
                        Case{{"MA"}, "MA", 1200}, Case{{"CASA"}, "CASA", 0}, Case{{"ROSA", "CASA"}, "CASA ROSA", 0}}) {
    std::string shown;
    const std::int32_t after = score_of(with, list, c.given, &shown);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(after - score_of(without, list, c.given), c.more) << c.shown;
  }
  // Read as nouns only, the two cost that much more.
  const WordList nouns("casa\nmela\n");
  const words::WordScores plain_noun_scores = words::read_scores(nouns, rank_text({"CASA 1000 20", "MELA 1000 20"}));
  const words::WordScores noun_scores = words::read_scores(nouns, rank_text({"CASA 1000 20", "MELA 1000 20", "+ 5 5 -200"}));
  const words::Scorer plain_nouns(nouns, plain_noun_scores, ""), with_nouns(nouns, noun_scores, "");
  EXPECT_EQ(score_of(with_nouns, nouns, {"CASA", "MELA"}) - score_of(plain_nouns, nouns, {"CASA", "MELA"}), 200);
}

namespace {

// Every completion of the pool, scored and sorted by the stated rule: cost, then the words in
// list order.
std::vector<Completion> ranked_by_brute_force(const WordList& list, const words::Scorer& scorer,
                                              std::string_view pool, std::size_t max_words) {
  struct Scored {
    std::int32_t cost;
    Completion sorted, shown;
  };
  std::vector<Scored> out;
  words::AnagramLimits limits;
  limits.max_words = max_words;
  testing_support::every_completion(list, pool, limits, [&](const Completion& chosen) {
    Scored s{0, chosen, chosen};
    s.cost = scorer.score(s.shown);
    out.push_back(s);
  });
  std::sort(out.begin(), out.end(), [](const Scored& a, const Scored& b) {
    return a.cost != b.cost ? a.cost < b.cost : a.sorted < b.sorted;
  });
  std::vector<Completion> shown;
  for (const Scored& s : out) shown.push_back(s.shown);
  return shown;
}

}  // namespace

// Random lists of words over a few letters, random costs and readings, random pools: the ranked
// search gives exactly the brute force's ranking, whole, cut by a limit, and with a band so small
// that every pass overflows it.
TEST(RankedSearch, ExactAgainstBruteForce) {
  std::mt19937 rng(20270104);
  const std::string letters = "AEILNORST";
  const char* tag_choices[] = {"0", "1", "2", "20", "40", "200", "400", "10000", "20000", "80000", "2002"};
  for (int round = 0; round < 60; ++round) {
    std::string lines, rank;
    for (const std::string& w : testing_support::random_words(rng, 8 + static_cast<int>(rng() % 25), letters)) {
      lines += w + "\n";
      // Costs from a few values, so that ties are common.
      rank += w + " " + std::to_string(300 + 100 * (rng() % 6)) + " " + tag_choices[rng() % std::size(tag_choices)] + "\n";
    }
    // Half the rounds with grammar lines: neighbours, first and last words that cost more.
    if (round % 4 < 2) {
      const int readings[] = {0, 1, 5, 6, 9, 10, 13, 16, 17, 19, 30};
      for (int i = 0; i < 12; ++i) {
        const int from = i % 3 == 0 ? 31 : readings[rng() % std::size(readings)];
        const int to = i % 3 == 1 ? 32 : readings[rng() % std::size(readings)];
        rank += "+ " + std::to_string(from) + " " + std::to_string(to) + " " +
                std::to_string(static_cast<int>(rng() % 1200) - 900) + "\n";
      }
    }
    std::string rank_file(words::kRankHeader);
    rank_file += "\n";
    for (char& ch : rank) ch = ch == ' ' ? '\t' : ch;
    rank_file += rank;
    const WordList list(lines);
    const words::WordScores scores = words::read_scores(list, rank_file);
    std::string pool;
    const int pool_len = 3 + static_cast<int>(rng() % 8);
    for (int j = 0; j < pool_len; ++j) pool += letters[rng() % letters.size()];
    const std::size_t max_words = rng() % 3 == 0 ? 0 : 1 + rng() % 4;
    const std::string question = round % 2 ? std::string(list.word(0)) : "";
    const words::Scorer scorer(list, scores, question);
    const std::vector<Completion> expected = ranked_by_brute_force(list, scorer, pool, max_words);

    words::AnagramLimits limits;
    limits.max_words = max_words;
    const words::RankedSearch search(list, scores, pool, limits, question);
    for (const std::size_t band : {std::size_t{1}, std::size_t{3}, words::RankedSearch::kBand}) {
      Collect all;
      EXPECT_TRUE(search.run(all, 0, band));
      EXPECT_EQ(all.all, expected) << "pool " << pool << " band " << band << " round " << round;
      Collect first;
      EXPECT_TRUE(search.run(first, 5, band));
      const std::vector<Completion> head(expected.begin(), expected.begin() + std::min<std::size_t>(5, expected.size()));
      EXPECT_EQ(first.all, head) << "pool " << pool << " band " << band;
    }
  }
}

TEST(RankedSearch, TiesComeInListOrderEveryRun) {
  // No data: every word costs the same, so the ranking is by number of words, then list order.
  const WordList list("ab\nba\na\nb\n");
  const words::WordScores none;
  Collect first, second;
  words::ranked_anagrams(list, none, "AB", {}, "", first);
  words::ranked_anagrams(list, none, "AB", {}, "", second);
  std::vector<std::string> lines;
  for (const Completion& c : first.all) lines.push_back(text_of(list, c));
  EXPECT_EQ(lines, (std::vector<std::string>{"AB", "BA", "A B"}));
  EXPECT_EQ(first.all, second.all);
}

TEST(RankedSearch, PrintedBestFirstAndByWords) {
  const WordList list("la\nil\ncasa\nbella\nbello\n");
  const words::WordScores& scores = grammar_scores();
  std::string best, by_words;
  words::PrintOptions o;
  o.scores = &scores;
  EXPECT_TRUE(words::print_anagrams(list, "LACASABELLA", o, [&](std::string_view t) {
    best += t;
    return true;
  }));
  EXPECT_EQ(best, "LA CASA BELLA\n");
  o.order = words::Order::Words;
  EXPECT_TRUE(words::print_anagrams(list, "LACASABELLA", o, [&](std::string_view t) {
    by_words += t;
    return true;
  }));
  EXPECT_EQ(by_words, "BELLA CASA LA\n");
}

TEST(Ranking, WordsRelatedToTheQuestionCountAsCommoner) {
  const WordList list("commedia\nfarsa\ndramma\npane\nburla\n");
  // Lines in any order; a broken list of senses keeps what came before the break; a line
  // without a tab is none.
  const words::Senses senses(list, std::string(words::kRelatedHeader) +
                                       "\nPANE\t9\nCOMMEDIA\t5,1\nDRAMMA\t5\nFARSA\t1\nBURLA\t7,x,1\nnothing\n");
  ASSERT_FALSE(senses.empty());
  EXPECT_EQ(std::vector<std::uint32_t>(senses.of(index_of(list, "COMMEDIA")).begin(),
                                       senses.of(index_of(list, "COMMEDIA")).end()),
            (std::vector<std::uint32_t>{1, 5}));
  EXPECT_EQ(senses.of(index_of(list, "BURLA")).size(), 1u);
  EXPECT_TRUE(words::Senses(list, "COMMEDIA\t1\n").empty());  // no header: no file of senses

  const std::vector<bool> related = words::related_words(list, senses, "la Commedia");
  ASSERT_EQ(related.size(), list.size());
  for (const auto& [word, expected] : {std::pair{"DRAMMA", true}, std::pair{"FARSA", true},
                                       std::pair{"COMMEDIA", false}, std::pair{"PANE", false},
                                       std::pair{"BURLA", false}})
    EXPECT_EQ(related[index_of(list, word)], expected) << word;
  EXPECT_TRUE(words::related_words(list, senses, "il pane").empty());  // nothing shares its sense
  EXPECT_TRUE(words::related_words(list, words::Senses{}, "la commedia").empty());

  const words::WordScores scores =
      words::read_scores(list, rank_text({"COMMEDIA 1200 20", "FARSA 1400 20", "DRAMMA 1600 10", "PANE 1000 10"}));
  const words::Scorer plain(list, scores, "la commedia"), asked(list, scores, "la commedia", {}, &related);
  const words::RankWeights w;
  EXPECT_EQ(plain.word_cost(index_of(list, "FARSA")) - asked.word_cost(index_of(list, "FARSA")),
            1400 - 1400 * w.related_share / 100);
  EXPECT_EQ(asked.word_cost(index_of(list, "PANE")), plain.word_cost(index_of(list, "PANE")));
  EXPECT_EQ(asked.word_cost(index_of(list, "COMMEDIA")), plain.word_cost(index_of(list, "COMMEDIA")));
}
