// The whole-anagrams page as data: completions taken in batches, narrowed by a prefix, and the
// page's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/anagram_page.h"
#include "words/word_list.h"

using console::Key;
using console::KeyName;
using workbench::AnagramEnd;
using workbench::AnagramOutcome;

// The outcomes a key on the page comes to.
namespace outcome {
const AnagramOutcome stay(session::Answer::Stay);
const AnagramOutcome redraw(session::Answer::Redraw);
const AnagramOutcome beep(session::Answer::Beep);
const AnagramOutcome help = AnagramOutcome::help(help::HelpPage::WholeAnagrams);
const AnagramOutcome chosen = AnagramOutcome::done(AnagramEnd::Chosen);
const AnagramOutcome closed = AnagramOutcome::done(AnagramEnd::Closed);
const AnagramOutcome search_again = AnagramOutcome::done(AnagramEnd::SearchAgain);
}  // namespace outcome
using workbench::Anagrams;

namespace {

// The completions {i, i + 1} of a list whose words are W0, W1, ... for i in [from, to).
words::AnagramBatch pairs(std::size_t from, std::size_t to, bool last) {
  words::AnagramBatch b;
  for (std::size_t i = from; i < to; ++i) {
    b.words.push_back(static_cast<words::WordIndex>(i % 40));
    b.words.push_back(static_cast<words::WordIndex>(i % 40 + 1));
    b.ends.push_back(static_cast<std::uint32_t>(b.words.size()));
  }
  b.found = to - from;
  b.last = last;
  return b;
}

std::string text(const Anagrams& a, const words::WordList& list, std::size_t shown) {
  std::string out;
  for (words::WordIndex w : a.completion(a.shown[shown])) out += (out.empty() ? "" : " ") + std::string(list.word(w));
  return out;
}

// 41 words of the same length, in list order: BAxx... so that a prefix picks a few.
words::WordList numbered() {
  std::string lines;
  for (int i = 0; i <= 40; ++i) lines += std::string("ba") + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26) + "\n";
  return words::WordList(lines);
}

}  // namespace

TEST(AnagramPageModel, BatchesAddUpAndTheFilterKeepsUpWithThem) {
  const words::WordList list = numbered();
  Anagrams a = Anagrams::of("AB CD");
  EXPECT_EQ(a.residue_letters, 4);
  EXPECT_TRUE(a.searching);
  a.take(pairs(0, 20, false), list);
  EXPECT_EQ(a.found, 20u);
  EXPECT_EQ(a.shown.size(), 20u);
  EXPECT_EQ(text(a, list, 3), "BAAD BAAE");
  // Narrowed to the completions holding a word that begins with BAB (words 26 to 40).
  for (char c : std::string("bab")) ASSERT_EQ(workbench::handle_anagram_key(a, list, Key::of_byte(c)), outcome::redraw);
  EXPECT_EQ(a.prefix, "BAB");
  EXPECT_TRUE(a.shown.empty());
  // What comes later is filtered as it comes; the count is of everything found.
  a.take(pairs(20, 30, true), list);
  EXPECT_FALSE(a.searching);
  EXPECT_EQ(a.found, 30u);
  ASSERT_EQ(a.shown.size(), 5u);  // {25, 26} to {29, 30}
  EXPECT_EQ(text(a, list, 0), "BAAZ BABA");
  EXPECT_EQ(workbench::handle_anagram_key(a, list, KeyName::Backspace), outcome::redraw);
  EXPECT_EQ(a.shown.size(), 30u);
}

TEST(AnagramPageModel, ASearchCutShortIsSaidSoUntilTheNextSearch) {
  const words::WordList list = numbered();
  Anagrams a = Anagrams::of("ABCD");
  words::AnagramBatch last = pairs(0, 3, true);
  last.cut = true;
  a.take(last, list);
  EXPECT_FALSE(a.searching);
  EXPECT_TRUE(a.cut);
  EXPECT_EQ(a.found, 3u);
  // Other limits start another search, which has not been cut.
  EXPECT_EQ(workbench::handle_anagram_key(a, list, Key::of_byte('+')), outcome::search_again);
  EXPECT_FALSE(a.cut);
}

TEST(AnagramPageModel, Keys) {
  const words::WordList list = numbered();
  Anagrams a = Anagrams::of("ABCD");
  a.take(pairs(0, 40, true), list);  // 40 completions: three pages of 15
  struct Step {
    Key key;
    AnagramOutcome action;
    std::size_t selected;
    std::size_t max_words;
  };
  const Step steps[] = {
      {KeyName::Up, outcome::stay, 0, 3},
      {KeyName::PageUp, outcome::beep, 0, 3},
      {KeyName::Down, outcome::redraw, 1, 3},
      {KeyName::PageDown, outcome::redraw, 15, 3},
      {KeyName::PageDown, outcome::redraw, 30, 3},
      {KeyName::PageDown, outcome::beep, 30, 3},
      {KeyName::End, outcome::redraw, 39, 3},
      {KeyName::Down, outcome::stay, 39, 3},
      {KeyName::PageUp, outcome::redraw, 15, 3},
      {KeyName::Home, outcome::redraw, 0, 3},
      {KeyName::Left, outcome::beep, 0, 3},
      {KeyName::F2, outcome::beep, 0, 3},
      {Key::of_byte('1'), outcome::beep, 0, 3},
      {KeyName::Enter, outcome::chosen, 0, 3},
      {KeyName::F1, outcome::help, 0, 3},
      {KeyName::Escape, outcome::closed, 0, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(s.key.name) << " " << s.key.ch);
    EXPECT_EQ(workbench::handle_anagram_key(a, list, s.key), s.action);
    EXPECT_EQ(a.selected, s.selected);
    EXPECT_EQ(a.limits.max_words, s.max_words);
  }
  EXPECT_EQ(a.found, 40u);
}

TEST(AnagramPageModel, NewLimitsEmptyThePageForAnotherSearch) {
  const words::WordList list = numbered();
  Anagrams a = Anagrams::of("ABCD");
  a.take(pairs(0, 40, true), list);
  workbench::handle_anagram_key(a, list, Key::of_byte('b'));
  workbench::handle_anagram_key(a, list, KeyName::Down);
  EXPECT_EQ(workbench::handle_anagram_key(a, list, Key::of_byte('+')), outcome::search_again);
  EXPECT_EQ(a.limits.max_words, workbench::kFirstMaxWords + 1);
  EXPECT_EQ(a.found, 0u);
  EXPECT_TRUE(a.shown.empty());
  EXPECT_EQ(a.selected, 0u);
  EXPECT_TRUE(a.searching);
  EXPECT_EQ(a.prefix, "B");  // the letters typed stay
  EXPECT_EQ(workbench::handle_anagram_key(a, list, KeyName::F4), outcome::search_again);
  EXPECT_EQ(a.limits.names, words::Names::Included);
  EXPECT_EQ(workbench::handle_anagram_key(a, list, KeyName::F4), outcome::search_again);
  EXPECT_EQ(a.limits.names, words::Names::LeftOut);
  // Within 1 and the most the page allows; nothing to choose on an empty page.
  while (a.limits.max_words > 1) EXPECT_EQ(workbench::handle_anagram_key(a, list, Key::of_byte('-')), outcome::search_again);
  EXPECT_EQ(workbench::handle_anagram_key(a, list, Key::of_byte('-')), outcome::beep);
  while (a.limits.max_words < workbench::kMostMaxWords) workbench::handle_anagram_key(a, list, Key::of_byte('+'));
  EXPECT_EQ(workbench::handle_anagram_key(a, list, Key::of_byte('+')), outcome::beep);
  EXPECT_EQ(workbench::handle_anagram_key(a, list, KeyName::Enter), outcome::beep);
}
