// The phrase editor's key table on its text and cursor.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "text/edit_line.h"

using namespace console;
using text::edit_key;
using text::EditLine;
using text::EditOutcome;

namespace {

// Applies the keys in order and returns the outcome of the last one.
EditOutcome press(EditLine& line, const std::vector<Key>& keys) {
  // This is also the result for an empty key list.
  EditOutcome last = EditOutcome::Ignored;
  // Earlier outcomes are overwritten, and the loop does not stop at Confirm or Cancel.
  for (Key k : keys) last = edit_key(line, k);
  return last;
}

}  // namespace

TEST(EditLine, KeyTableOnCiaoMondo) {
  struct Case {
    const char* what;
    std::vector<console::Key> keys;
    std::string text;
    // Counted from 1. The text has ten characters, so 10 is on the final O and 11 is just after
    // it.
    int pos;
    EditOutcome last;
  };
  // Moving keys report Changed even when the cursor cannot go further, as LEFT at position 1 does.
  // An insertion goes before the cursor and pushes it on: at 2, on the I, an x gives CXIAO and
  // position 3, still on the I. DELETE on the last character steps back to the new last one, from
  // 10 to 9.
  const Case cases[] = {
      {"HOME then DELETE does nothing", {KeyName::Right, KeyName::Home, KeyName::Delete}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"RIGHT then DELETE removes the I", {KeyName::Right, KeyName::Delete}, "CAO MONDO", 2, EditOutcome::Changed},
      {"END is on the last character", {KeyName::End}, "CIAO MONDO", 10, EditOutcome::Changed},
      {"DELETE on the last character", {KeyName::End, KeyName::Delete}, "CIAO MOND", 9, EditOutcome::Changed},
      {"RIGHT goes just after the last", {KeyName::End, KeyName::Right, KeyName::Right}, "CIAO MONDO", 11, EditOutcome::Changed},
      {"DELETE after the last does nothing", {KeyName::End, KeyName::Right, KeyName::Delete}, "CIAO MONDO", 11, EditOutcome::Ignored},
      {"typing after the last appends", {KeyName::End, KeyName::Right, Key::of_byte('s')}, "CIAO MONDOS", 12, EditOutcome::Changed},
      {"LEFT stops at the first", {KeyName::Left, KeyName::Left}, "CIAO MONDO", 1, EditOutcome::Changed},
      {"BACKSPACE at the first does nothing", {KeyName::Backspace}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"BACKSPACE removes before the cursor", {KeyName::Right, KeyName::Right, KeyName::Backspace}, "CAO MONDO", 2, EditOutcome::Changed},
      {"insertion upper-cases, cursor stays on its character", {KeyName::Right, Key::of_byte('x')}, "CXIAO MONDO", 3, EditOutcome::Changed},
      {"a blank is inserted", {Key::of_byte('x'), Key::of_byte(' ')}, "X CIAO MONDO", 3, EditOutcome::Changed},
      {"digits are ignored", {Key::of_byte('7')}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"punctuation is ignored", {Key::of_byte('\'')}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"an accented letter goes in as its plain capital", {Key::of_byte('\x8a')}, "ECIAO MONDO", 2, EditOutcome::Changed},
      {"a capital accented letter too", {KeyName::End, Key::of_byte('\x90')}, "CIAO MONDEO", 11, EditOutcome::Changed},
      {"letters of their own with no plain form are ignored", {Key::of_byte('\x91'), Key::of_byte('\xe1')}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"control keys are ignored", {Key::of_byte('\t')}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"other extended keys are ignored", {KeyName::F2}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"INS is not a key of the editor", {KeyName::Insert}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"CTRL+ENTER is not ENTER", {KeyName::CtrlEnter}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"ENTER confirms", {Key::of_byte('a'), KeyName::Enter}, "ACIAO MONDO", 2, EditOutcome::Confirm},
      {"ESC cancels", {Key::of_byte('a'), KeyName::Escape}, "ACIAO MONDO", 2, EditOutcome::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh line for each row, so no row depends on the edits of another.
    EditLine line{"CIAO MONDO", 1};
    EXPECT_EQ(press(line, c.keys), c.last);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.pos, c.pos);
  }
}

TEST(EditLine, EmptyTextKeepsTheCursorAtOne) {
  // The cursor starts after the B: the first BACKSPACE leaves A with the cursor at 2, the second
  // leaves nothing with it at 1.
  EditLine line{"AB", 3};
  press(line, {KeyName::Backspace, KeyName::Backspace});
  EXPECT_EQ(line.text, "");
  EXPECT_EQ(line.pos, 1);
  // With no characters, END has no last one to stand on; the cursor must stay at 1 and not drop to
  // 0.
  for (Key k : {KeyName::End, KeyName::Right, KeyName::Delete, KeyName::Backspace}) {
    edit_key(line, k);
    EXPECT_EQ(line.pos, 1);
  }
  edit_key(line, Key::of_byte('q'));
  EXPECT_EQ(line.text, "Q");
  EXPECT_EQ(line.pos, 2);
}

TEST(EditLine, TextStopsAtTheEndOfTheSecondRow) {
  EditLine line{std::string(158, 'A'), 1};
  // END goes to 158, on the last A, and RIGHT to 159, just after it.
  press(line, {KeyName::End, KeyName::Right});
  EXPECT_EQ(line.pos, 159);
  edit_key(line, Key::of_byte('b'));  // 159 characters, the cursor after them in the last cell
  EXPECT_EQ(line.pos, 160);
  edit_key(line, Key::of_byte('c'));  // the last cell: the cursor stays on it
  EXPECT_EQ(line.length(), 160);
  EXPECT_EQ(line.pos, 160);
  // The last three characters are the final original A and the two typed letters, which shows that
  // c went in after b although the cursor could not advance past 160.
  EXPECT_EQ(line.text.substr(157), "ABC");
  EXPECT_EQ(edit_key(line, Key::of_byte('d')), EditOutcome::Ignored);
  // RIGHT counts as handled here although the position stays at 160.
  EXPECT_EQ(edit_key(line, KeyName::Right), EditOutcome::Changed);
  EXPECT_EQ(line.pos, 160);
  EXPECT_EQ(line.length(), 160);

  // The cursor is at the front this time, so the refusal comes from the length of the text and not
  // from where the cursor is.
  EditLine full{std::string(160, 'A'), 1};
  EXPECT_EQ(edit_key(full, Key::of_byte('z')), EditOutcome::Ignored);  // no insertion in the middle either
  EXPECT_EQ(full.text, std::string(160, 'A'));
  // RIGHT moves to 2 and BACKSPACE removes the first A, leaving 159 characters and the cursor at
  // 1, so the Z lands in front.
  edit_key(full, KeyName::Right);
  edit_key(full, KeyName::Backspace);
  EXPECT_EQ(edit_key(full, Key::of_byte('z')), EditOutcome::Changed);  // room again after a deletion
  EXPECT_EQ(full.text, "Z" + std::string(159, 'A'));
  EXPECT_EQ(full.pos, 2);
}

TEST(EditLine, CursorNeverLeavesTheText) {
  // Random keys, weighted to insertions so the text reaches the end of the rows.
  const Key keys[] = {KeyName::Left, KeyName::Right, KeyName::Home, KeyName::End, KeyName::Backspace,
                                   KeyName::Delete, Key::of_byte('a'), Key::of_byte('b'), Key::of_byte(' '), Key::of_byte('Z'), Key::of_byte('1'), KeyName::F1, Key::of_byte('a'), Key::of_byte('b'), Key::of_byte('c')};
  // A fixed seed makes a failing run repeatable.
  std::mt19937 gen(12345);
  // Both bounds are inclusive, so without the minus one the pick could index past the array.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(keys) - 1);
  EditLine line{"CIAO MONDO", 1};
  int longest = 0;
  // Seven of the fifteen keys insert and two remove, so the text tends to grow and then stays near
  // its limit for much of the run.
  for (int i = 0; i < 20000; ++i) {
    edit_key(line, keys[pick(gen)]);
    // ASSERT stops at the first broken step; going on would only report failures that follow from
    // it.
    ASSERT_GE(line.pos, 1);
    ASSERT_LE(line.pos, line.length() + 1);
    // Tighter than the check above only when the text is full, where length plus one would be one
    // cell too many.
    ASSERT_LE(line.pos, text::kEditCells);
    ASSERT_LE(line.length(), text::kEditCells);
    longest = std::max(longest, line.length());
  }
  // Proves the run did reach the limit; otherwise the upper bounds could pass without ever being
  // tried.
  EXPECT_EQ(longest, text::kEditCells);
}
