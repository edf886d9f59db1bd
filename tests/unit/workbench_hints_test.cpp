// Word hints as data: the page layout, the page's keys, and a word placed as if typed.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/random.h"
#include "workbench/model.h"
#include "workbench/word_hints.h"
#include "words/word_list.h"

using console::Key;
using console::KeyName;
using workbench::HintAction;
using workbench::Hints;

namespace {

std::vector<std::string> words_of(const words::WordList& list, const std::vector<words::WordIndex>& shown) {
  std::vector<std::string> out;
  for (words::WordIndex i : shown) out.emplace_back(list.word(i));
  return out;
}

std::string sorted_letters(std::string s) {
  std::erase_if(s, [](char c) { return c < 'A' || c > 'Z'; });
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace

TEST(WordHintLayout, EachPageTakesTheColumnsItsLongestWordAllows) {
  // 40 words of 18 letters, then 200 of 3: the first page has columns of 20, so 4 columns of
  // 15; the short words fill pages of 16 columns of 5... capped at the 80 columns.
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(17, 'A') + static_cast<char>('A' + i % 26) + static_cast<char>('A' + i / 26) + "\n";
  for (int i = 0; i < 200; ++i) text += std::string(1, static_cast<char>('A' + i % 26)) + static_cast<char>('A' + i / 26) + "Z\n";
  const words::WordList list(text);
  std::vector<words::WordIndex> all(list.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<words::WordIndex>(i);
  const auto pages = workbench::lay_out_hints(list, all);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].width, 21);  // 19 letters and two blanks
  EXPECT_EQ(pages[0].count, 3u * workbench::kHintRows);
  EXPECT_EQ(pages[1].first, pages[0].count);
  std::size_t total = 0;
  for (const auto& page : pages) {
    EXPECT_LE((page.count + workbench::kHintRows - 1) / workbench::kHintRows * static_cast<std::size_t>(page.width), 80u + 2);
    total += page.count;
  }
  EXPECT_EQ(total, list.size());
}

TEST(WordHintKeys, LettersNarrowBackspaceWidensAndOtherKeysBeep) {
  const words::WordList list("roma\nramo\namor\nora\nmora\nrame\n");
  Hints h = Hints::of(list, "ROMA E");
  EXPECT_EQ(words_of(list, h.shown), (std::vector<std::string>{"AMOR", "MORA", "RAME", "RAMO", "ROMA", "ORA"}));
  EXPECT_EQ(h.residue_letters, 5);

  struct Step {
    Key key;
    HintAction action;
    std::string prefix;
    std::size_t shown;
  };
  const Step steps[] = {
      {Key::of_byte('r'), HintAction::Redraw, "R", 3},
      {Key::of_byte('\x85'), HintAction::Redraw, "RA", 2},  // à counts as A
      {Key::of_byte('x'), HintAction::Redraw, "RAX", 0},
      {KeyName::Enter, HintAction::Beep, "RAX", 0},  // nothing to place
      {KeyName::Backspace, HintAction::Redraw, "RA", 2},
      {KeyName::Backspace, HintAction::Redraw, "R", 3},
      {KeyName::Backspace, HintAction::Redraw, "", 6},
      {KeyName::Backspace, HintAction::Beep, "", 6},
      {Key::of_byte('1'), HintAction::Beep, "", 6},
      {KeyName::F3, HintAction::Beep, "", 6},
      {KeyName::F1, HintAction::Help, "", 6},
      {KeyName::Escape, HintAction::Close, "", 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.prefix);
    EXPECT_EQ(workbench::handle_hint_key(h, list, s.key), s.action);
    EXPECT_EQ(h.prefix, s.prefix);
    EXPECT_EQ(h.shown.size(), s.shown);
  }
}

TEST(WordHintKeys, ArrowsKeepToThePageAndPageKeysGoFromPageToPage) {
  // 40 words of three letters: 40 on one page (five columns would hold 75), so the arrows stop
  // at its ends and the page keys have nowhere to go.
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string("ab") + static_cast<char>('a' + i % 26) + (i >= 26 ? "a" : "") + "\n";
  const words::WordList list(text);
  Hints h = Hints::of(list, std::string(60, 'A') + std::string(60, 'B') + "CDEFGHIJKLMNOPQRSTUVWXYZ");
  ASSERT_EQ(h.shown.size(), 40u);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Up), HintAction::Stay);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Down), HintAction::Redraw);
  EXPECT_EQ(h.selected, 1u);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Right), HintAction::Redraw);
  EXPECT_EQ(h.selected, 1u + workbench::kHintRows);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Left), HintAction::Redraw);
  EXPECT_EQ(h.selected, 1u);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Left), HintAction::Stay);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::PageDown), HintAction::Beep);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::PageUp), HintAction::Beep);
}

TEST(PlaceWord, InInsertModeItIsTheWordTypedLetterByLetter) {
  platform::SplitMixRandom random;
  workbench::Model placed = workbench::Model::fresh("ROMA AMOR");
  workbench::handle_key(placed, Key::of_byte('r'), random);
  workbench::Model typed = placed;
  workbench::place_word(placed, "AMO", random);
  for (char c : std::string("amo")) workbench::handle_key(typed, Key::of_byte(c), random);
  EXPECT_EQ(placed.anagram, "RAMO");
  EXPECT_EQ(placed.anagram, typed.anagram);
  EXPECT_EQ(placed.residue, typed.residue);
  EXPECT_EQ(placed.cursor, typed.cursor);
  EXPECT_EQ(sorted_letters(placed.anagram + placed.residue), sorted_letters(placed.phrase));
}

TEST(PlaceWord, InSwapModeItGoesInAfterThePointedLetterInInsertMode) {
  platform::SplitMixRandom random;
  workbench::Model m = workbench::Model::fresh("ROMA AMOR");
  for (char c : std::string("rr")) workbench::handle_key(m, Key::of_byte(c), random);
  workbench::handle_key(m, KeyName::Insert, random);  // swap/move, pointing at the second R
  workbench::handle_key(m, KeyName::Home, random);    // pointing at the first R
  workbench::place_word(m, "AMO", random);
  EXPECT_EQ(m.mode, workbench::Mode::InsertDelete);
  EXPECT_EQ(m.anagram, "RAMOR");
  EXPECT_EQ(m.cursor, 4);
  EXPECT_EQ(sorted_letters(m.anagram + m.residue), sorted_letters(m.phrase));
}
