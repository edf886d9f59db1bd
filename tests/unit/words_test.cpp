// The word list for word hints: lines to words, the fitting rule, order, prefixes, and the loading.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/harness.h"
#include "support/words_support.h"
#include "words/word_list.h"
#include "words/word_source.h"

using testing_support::TempFolder;
using testing_support::all_words;
using testing_support::bytes;
using words::Problem;
using words::WordIndex;
using words::WordList;

namespace {

std::vector<std::string> words_of(const WordList& list, const std::vector<WordIndex>& hits) {
  std::vector<std::string> out;
  for (WordIndex i : hits) out.emplace_back(list.word(i));
  return out;
}

}  // namespace

TEST(WordLines, NormalisedToCapitalsOrLeftOut) {
  struct Case {
    std::string_view line;
    std::optional<std::string> word;
  };
  const Case cases[] = {
      {"casa", "CASA"},
      {"Roma", "ROMA"},
      {"ZeBrA", "ZEBRA"},
      {"perché", "PERCHE"},
      {"città", "CITTA"},
      {"PERCHÉ", "PERCHE"},
      {"àèéìíòóùú", "AEEIIOOUU"},
      {"ÀÈÉÌÍÒÓÙÚ", "AEEIIOOUU"},
      {"casa\r", "CASA"},  // CR LF line end
      {"ab", "AB"},
      {"a", "A"},  // the one-letter words: a, e, i, o and è
      {"è", "E"},
      {"a\r", "A"},
      {"", std::nullopt},
      {"\r", std::nullopt},
      {"l'amore", std::nullopt},
      {"dell'", std::nullopt},
      {"L\u2019Italia", std::nullopt},  // the typographic apostrophe
      {"ex-voto", std::nullopt},
      {"due parole", std::nullopt},
      {" casa", std::nullopt},
      {"casa ", std::nullopt},
      {"casa\t", std::nullopt},
      {"casa\r\r", std::nullopt},  // only one CR is a line end
      {"ca\rsa", std::nullopt},
      {"mp3", std::nullopt},
      {"2024", std::nullopt},
      {std::string_view("ca\0sa", 5), std::nullopt},  // a NUL
      {"naïve", std::nullopt},                        // accented, but not a vowel of the list's alphabet
      {"señor", std::nullopt},
      {"ça", std::nullopt},
      {"Ü", std::nullopt},
      {"caf\xE9", std::nullopt},  // Latin-1, not UTF-8
      {"caf\xC3", std::nullopt},  // a sequence cut short
      {"\xC3\xA0\xC3", std::nullopt},
      {"\xC3(ab", std::nullopt},  // a lead byte without its continuation
      {"\xC3\xC3\xA0", std::nullopt},
      {"\xC1\xA1\xC1\xA1", std::nullopt},  // overlong forms of "a"
      {"\xA0\xA0", std::nullopt},          // continuation bytes alone
      {"\xEF\xBB\xBF"
       "casa",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(words::normal_word(c.line), c.word);
  }
}

TEST(WordLines, LinesLongerThanTheCapAreLeftOut) {
  const std::string longest(words::kMaxLineBytes, 'a');
  EXPECT_EQ(words::normal_word(longest), std::string(words::kMaxLineBytes, 'A'));
  EXPECT_EQ(words::normal_word(longest + "\r"), std::string(words::kMaxLineBytes, 'A'));
  EXPECT_EQ(words::normal_word(longest + "a"), std::nullopt);
  // The cap counts bytes: two-byte vowels fill it twice as fast.
  std::string accents;
  for (std::size_t i = 0; i < words::kMaxLineBytes / 2; ++i) accents += "à";
  EXPECT_EQ(words::normal_word(accents), std::string(words::kMaxLineBytes / 2, 'A'));
  EXPECT_EQ(words::normal_word(accents + "à"), std::nullopt);
}

TEST(WordListText, MergesDuplicatesAndSortsLongestFirstThenAlphabetically) {
  const WordList list(
      "\xEF\xBB\xBF"
      "casa\r\nCasa\nperché\nperche\nl'amore\nx\n\n\r\nmare\r\nzebra\n"
      "due parole\nab\xFF\nabaco\nroma\nAmor");
  EXPECT_EQ(all_words(list),
            (std::vector<std::string>{"PERCHE", "ABACO", "ZEBRA", "AMOR", "CASA", "MARE", "ROMA", "X"}));
}

TEST(WordListText, ANameIsAWordWhoseEveryLineBeginsWithACapital) {
  const WordList list("Roma\nroma\nPalermo\nIVA\nCD\nÈva\ncasa\nAmor\nmaRE\nPALERMO\n");
  std::vector<std::string> names, common;
  for (WordIndex i = 0; i < list.size(); ++i) (list.is_name(i) ? names : common).emplace_back(list.word(i));
  EXPECT_EQ(names, (std::vector<std::string>{"PALERMO", "AMOR", "EVA", "IVA", "CD"}));
  EXPECT_EQ(common, (std::vector<std::string>{"CASA", "MARE", "ROMA"}));
  // Left out of a query only when asked.
  EXPECT_EQ(words_of(list, list.fitting("ROMA CD")), (std::vector<std::string>{"AMOR", "ROMA", "CD"}));
  EXPECT_EQ(words_of(list, list.fitting("ROMA CD", words::Names::LeftOut)), std::vector<std::string>{"ROMA"});
}

TEST(WordListText, ACutTextLeavesOutItsLastLine) {
  EXPECT_EQ(all_words(WordList("casa\nmare", true)), std::vector<std::string>{"CASA"});
  EXPECT_EQ(all_words(WordList("casa\nmare\n", true)), (std::vector<std::string>{"CASA", "MARE"}));
  EXPECT_EQ(all_words(WordList("casa\nmare", false)), (std::vector<std::string>{"CASA", "MARE"}));
}

TEST(WordListText, NothingUsable) {
  EXPECT_TRUE(WordList("").empty());
  EXPECT_TRUE(WordList("\n\r\n\n").empty());
  EXPECT_TRUE(WordList("l'\n1984\n-\n").empty());
  // A binary file: NULs, high bytes, control bytes and short pieces between its line feeds.
  std::string binary = bytes(
      "\x7F"
      "ELF\x02\x01\x01\0\0\0\n\0\0\n\xFF\xFE\n\x01\x02\x03\n");
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7) & 0xFF);
  binary += bytes("ab\0\n\xC3\xA0\xC3\n");
  EXPECT_TRUE(WordList(binary).empty());
  // What is sound in it still counts.
  EXPECT_EQ(all_words(WordList(binary + "\ncasa\n" + binary)), std::vector<std::string>{"CASA"});
}

TEST(WordListText, HugeLinesAreSkippedWhole) {
  const std::string text = std::string(1 << 20, 'a') + "\ncasa\n" +
                           std::string(words::kMaxLineBytes + 1, 'b') + "\r\n" + std::string(1 << 20, 'c');
  EXPECT_EQ(all_words(WordList(text)), std::vector<std::string>{"CASA"});
}

TEST(FittingRule, LettersCountedWithMultiplicity) {
  struct Case {
    std::string_view word;
    std::string_view residue;
    bool fits;
  };
  const Case cases[] = {
      {"CASA", "CASA", true},
      {"CASA", "ASAC", true},
      {"CASA", "CAS", false},
      {"CASA", "CSA", false},     // A needed twice, held once
      {"CASA", "C A S A", true},  // blanks are left where letters were used
      {"CASA", "  CA  S  A  ", true},
      {"CASA", "casa", true},
      {"MAMMA", "MAMA", false},
      {"MAMMA", "AMMMA", true},
      {"MAMMA", "MMMAAXYZ", true},
      {"ROMA", "AMOR", true},
      {"ROMA", "AMOX", false},
      {"ROMA", "", false},
      {"ROMA", "    ", false},
      {"AB", "A-B", true},  // what is not a letter counts for nothing
      {"AB", "A-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " in \"" + std::string(c.residue) + "\"");
    EXPECT_EQ(words::fits(c.word, c.residue), c.fits);
  }
}

TEST(FittingRule, TheListAnswersInItsOrder) {
  const WordList list("mamma\nalla\nala\nlama\nmalla\nmela\nmalle\nallam\nal\nmal\nla\n");
  EXPECT_EQ(words_of(list, list.fitting("ALLA M")),
            (std::vector<std::string>{"ALLAM", "MALLA", "ALLA", "LAMA", "ALA", "MAL", "AL", "LA"}));
  EXPECT_EQ(words_of(list, list.fitting("  L  A  ")), (std::vector<std::string>{"AL", "LA"}));
  EXPECT_TRUE(list.fitting("").empty());
  EXPECT_TRUE(list.fitting("A").empty());
  EXPECT_TRUE(WordList().fitting("ALLA").empty());
}

TEST(FittingRule, ResiduesLongerThanAnyWord) {
  // A residue may hold the whole phrase, 120 letters; a word may be as long as a line allows.
  const std::string longest(words::kMaxLineBytes, 'z');
  const WordList list(longest + "\nzz\n");
  EXPECT_EQ(list.fitting(std::string(120, 'Z')).size(), 2u);
  EXPECT_EQ(list.fitting(std::string(words::kMaxLineBytes, 'Z')).size(), 2u);
  EXPECT_EQ(words_of(list, list.fitting(std::string(words::kMaxLineBytes - 1, 'Z') + "  ")),
            std::vector<std::string>{"ZZ"});
}

TEST(FittingRule, TheListAgreesWithTheRuleOnRandomResidues) {
  // The list takes shortcuts (letter masks, lengths); the plain rule decides.
  std::mt19937 rng(7);
  std::string text;
  for (int n = 0; n < 3000; ++n) {
    const int len = std::uniform_int_distribution<int>(2, 9)(rng);
    for (int i = 0; i < len; ++i) text += "aabceeilmnoorrst"[std::uniform_int_distribution<int>(0, 15)(rng)];
    text += '\n';
  }
  const WordList list(text);
  ASSERT_GT(list.size(), 2000u);
  std::size_t total = 0;
  for (int n = 0; n < 200; ++n) {
    std::string residue;
    const int len = std::uniform_int_distribution<int>(0, 14)(rng);
    for (int i = 0; i < len; ++i)
      residue += "AABCEEILMNOORRST "[std::uniform_int_distribution<int>(0, 16)(rng)];
    std::vector<WordIndex> expected;
    for (WordIndex i = 0; i < list.size(); ++i) {
      if (words::fits(list.word(i), residue)) expected.push_back(i);
    }
    SCOPED_TRACE(residue);
    EXPECT_EQ(list.fitting(residue), expected);
    total += expected.size();
  }
  EXPECT_GT(total, 1000u);  // the residues did let words through
}

TEST(PrefixFilter, KeepsTheHitsThatBeginWithThePrefix) {
  const WordList list("carta\ncasa\ncasta\nmare\nca\narca\n");
  const std::vector<WordIndex> hits = list.fitting("CARTASAMERA");
  ASSERT_EQ(words_of(list, hits), (std::vector<std::string>{"CARTA", "CASTA", "ARCA", "CASA", "MARE", "CA"}));
  EXPECT_EQ(words_of(list, list.with_prefix(hits, "CA")),
            (std::vector<std::string>{"CARTA", "CASTA", "CASA", "CA"}));
  EXPECT_EQ(words_of(list, list.with_prefix(hits, "cas")), (std::vector<std::string>{"CASTA", "CASA"}));
  EXPECT_EQ(list.with_prefix(hits, ""), hits);
  EXPECT_TRUE(list.with_prefix(hits, "CASAA").empty());
  EXPECT_TRUE(list.with_prefix(hits, "C A").empty());
  EXPECT_TRUE(list.with_prefix(hits, "\x8A").empty());  // a typed "è" in code page 437
  // A longer prefix may narrow the previous answer.
  const std::vector<WordIndex> ca = list.with_prefix(hits, "CA");
  EXPECT_EQ(list.with_prefix(ca, "CAS"), list.with_prefix(hits, "CAS"));
  // A prefix filters only the hits it is given.
  EXPECT_EQ(words_of(list, list.with_prefix(list.fitting("CARTA"), "CA")),
            (std::vector<std::string>{"CARTA", "CA"}));
}

TEST(WordSource, CandidatePathsInOrder) {
  using words::kSystemList;
  const std::string system(kSystemList);
  const std::string own = std::string(words::kDataFolder) + "/vocabolario.txt";
  struct Case {
    std::optional<std::string_view> variable;
    std::string_view program_folder;
    bool beside_program;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      // The program's own vocabulary beside it, then where it is installed, then the system's list.
      {std::nullopt, "/opt/rl", false, {"/opt/rl/vocabolario.txt", own, system}},
      {"", "/opt/rl", false, {"/opt/rl/vocabolario.txt", own, system}},  // an empty variable names no file
      // A named list is the only one: never another in its place.
      {"/home/u/parole.txt", "/opt/rl", false, {"/home/u/parole.txt"}},
      {"parole.txt", "", false, {"parole.txt"}},
      {std::nullopt, "/opt/rl", true, {"/opt/rl/vocabolario.txt", own, system, "/opt/rl/italian.txt"}},
      {"/home/u/parole.txt", "/opt/rl", true, {"/home/u/parole.txt"}},
      {std::nullopt, "", true, {own, system}},  // the program's folder unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable.value_or("(unset)")) + " " + std::string(c.program_folder));
    EXPECT_EQ(words::candidate_paths(c.variable, c.program_folder, c.beside_program), c.paths);
  }
}


TEST(WordSource, OwnWordsJoinTheListAsCommonOnes) {
  words::Loaded loaded;
  loaded.list = words::WordList("casa\nRoma\nmare\n");
  // A list far shorter than a language's basic vocabulary: its middle cost is the common one
  // (CASA 500, ROMA 700, MARE 900, the two new ones a word without data's 1100).
  const std::string rank = std::string(words::kRankHeader) + "\nCASA\t500\t0\nMARE\t900\t0\nROMA\t700\t0\n";
  loaded.scores = words::read_scores(loaded.list, rank);
  // ZORBA is new, MARE already there, Pippo a name; a line that is no word is left out.
  const std::size_t added = words::join_own_words(loaded, "zorba\nmare\nPippo\nl'altro\n", rank);
  EXPECT_EQ(added, 2u);
  EXPECT_EQ(testing_support::all_words(loaded.list),
            (std::vector<std::string>{"PIPPO", "ZORBA", "CASA", "MARE", "ROMA"}));
  const auto at = [&](std::string_view w) {
    for (words::WordIndex i = 0; i < loaded.list.size(); ++i)
      if (loaded.list.word(i) == w) return i;
    ADD_FAILURE() << w;
    return words::WordIndex{0};
  };
  EXPECT_TRUE(loaded.list.is_name(at("ROMA")));
  EXPECT_TRUE(loaded.list.is_name(at("PIPPO")));
  EXPECT_FALSE(loaded.list.is_name(at("ZORBA")));
  // The list's own words keep their data; the user's cost a common word's, never more than
  // their own.
  EXPECT_EQ(loaded.scores.at(at("CASA")).cost, 500u);
  EXPECT_EQ(loaded.scores.at(at("ROMA")).cost, 700u);
  EXPECT_EQ(loaded.scores.at(at("ZORBA")).cost, 900u);
  EXPECT_EQ(loaded.scores.at(at("MARE")).cost, 900u);
  EXPECT_LT(loaded.scores.at(at("ZORBA")).cost, loaded.scores.unknown_cost);
}

TEST(WordSource, RankFileBesideTheListThenTheProgramsOwn) {
  const std::string own = std::string(words::kDataFolder) + "/vocabolario.rank";
  EXPECT_EQ(words::rank_paths("/home/u/parole.txt", "/opt/rl"),
            (std::vector<std::string>{"/home/u/parole.rank", "/opt/rl/vocabolario.rank", own}));
  // A dot in a folder's name is no extension of the file's.
  EXPECT_EQ(words::rank_paths("/home/u.v/parole", ""), (std::vector<std::string>{"/home/u.v/parole.rank", own}));
}
