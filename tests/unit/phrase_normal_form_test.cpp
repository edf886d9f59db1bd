// The phrase normal form, the removal of blanks and the merging of runs of separators.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/cp437.h"
#include "text/text.h"

namespace {

std::optional<std::string> from_typed(std::string_view utf8) {
  // What the keyboard delivers: code page 437 bytes.
  return text::normal_form(console::utf8_to_cp437(utf8));
}

}  // namespace

TEST(NormalForm, TypedRepliesAndTheirPhrases) {
  struct Case {
    std::string_view typed;
    std::optional<std::string> phrase;
  };
  const Case cases[] = {
      {"  ciao   mondo  ", "CIAO MONDO"},
      {"perché", "PERCHE"},                     // accented letters are their plain letters
      {"Perché l'età è così", "PERCHE LETA E COSI"},
      {"àáâäå èéêë ìíîï òóôö ùúûü", "AAAAA EEEE IIII OOOO UUUU"},
      {"ÄÅ É ÖÜ Ç ç Ñ ñ ÿ", "AA E OU C C N N Y"},
      {"cæsar ß", "CSAR"},                      // letters of their own, with no plain form
      {"città ¿ bella", "CITTA BELLA"},         // the gap a dropped sign leaves is collapsed
      {"¡¿«»", std::nullopt},
      {"l'amore", "LAMORE"},                    // no gap where the apostrophe was
      {"ciao,mondo", "CIAOMONDO"},
      {"uno 2 tre", "UNO TRE"},
      {"Roma42Milano", "ROMAMILANO"},
      {"\"Dice\" lui", "DICE LUI"},
      {"tab\there", "TABHERE"},
      {"a", "A"},
      {" x ", "X"},
      {"", std::nullopt},
      {"     ", std::nullopt},
      {" ,.;:!? '\" 123 ", std::nullopt},
      {"_A_", "A"},
      {"Zz", "ZZ"},
      {"@[`{", std::nullopt},                   // the neighbours of A-Z and a-z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    EXPECT_EQ(from_typed(c.typed), c.phrase);
  }
}

// Of the bytes from 128 on, only the accented letters are kept, each as its plain capital.
TEST(NormalForm, KeepsOnlyTheAccentedLettersOfTheHighBytes) {
  std::string raw = "a";
  for (int b = 128; b < 256; ++b) raw += static_cast<char>(b);
  raw += "b";
  EXPECT_EQ(text::normal_form(raw), "ACUEAAAACEEEIIIAAEOOOUUYOUAIOUNNB");
}

TEST(NormalForm, LengthIsLeftToThePhraseScreen) {
  // 120 letters and blanks after normalisation, from a longer reply.
  std::string raw;
  for (int i = 0; i < 40; ++i) raw += "ab. ";
  raw += "cd";
  const auto phrase = text::normal_form(raw);
  ASSERT_TRUE(phrase);
  EXPECT_EQ(phrase->size(), 40u * 3 + 2);
  EXPECT_EQ(phrase->substr(0, 7), "AB AB A");
}

TEST(NormalForm, EditedTextIsTrimmedAndCollapsedOnly) {
  EXPECT_EQ(text::renormal_form("  CIAO    MONDO "), "CIAO MONDO");
  EXPECT_EQ(text::renormal_form("   "), std::nullopt);
  EXPECT_EQ(text::renormal_form(""), std::nullopt);
}

TEST(WithoutBlanks, RemovesEveryBlank) {
  EXPECT_EQ(text::without_blanks(" CIAO  MONDO "), "CIAOMONDO");
  EXPECT_EQ(text::without_blanks("   "), "");
}

TEST(CollapseRuns, MergesRunsAnywhere) {
  struct Case {
    std::string text;
    char sep;
    std::string result;
    bool merged;
  };
  const Case cases[] = {
      {"  A", ' ', " A", true},
      {"A   ", ' ', "A ", true},
      {"A    B", ' ', "A B", true},
      {"__A__B___", '_', "_A_B_", true},
      {"______", '_', "_", true},
      {"A_B_C", '_', "A_B_C", false},
      {"_", '_', "_", false},
      {"", '_', "", false},
      {"A  B", '_', "A  B", false},  // only the given separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(text::collapse_runs(text, c.sep), c.merged);
    EXPECT_EQ(text, c.result);
  }
}
