// The phrase editor's key table on its text and cursor.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "phrase/edit_line.h"

using namespace console;
using phrase::EditLine;
using phrase::EditOutcome;
using phrase::edit_key;

namespace {

// Applies the keys in order and returns the outcome of the last one.
EditOutcome press(EditLine& line, const std::vector<std::string_view>& keys) {
  EditOutcome last = EditOutcome::Ignored;
  for (std::string_view k : keys) last = edit_key(line, k);
  return last;
}

}  // namespace

TEST(EditLine, KeyTableOnCiaoMondo) {
  struct Case {
    const char* what;
    std::vector<std::string_view> keys;
    std::string text;
    int pos;
    EditOutcome last;
  };
  const Case cases[] = {
      {"HOME then DELETE does nothing", {KEY_RIGHT, KEY_HOME, KEY_DELETE}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"RIGHT then DELETE removes the I", {KEY_RIGHT, KEY_DELETE}, "CAO MONDO", 2, EditOutcome::Changed},
      {"END is on the last character", {KEY_END}, "CIAO MONDO", 10, EditOutcome::Changed},
      {"DELETE on the last character", {KEY_END, KEY_DELETE}, "CIAO MOND", 9, EditOutcome::Changed},
      {"RIGHT goes just after the last", {KEY_END, KEY_RIGHT, KEY_RIGHT}, "CIAO MONDO", 11, EditOutcome::Changed},
      {"DELETE after the last does nothing", {KEY_END, KEY_RIGHT, KEY_DELETE}, "CIAO MONDO", 11, EditOutcome::Ignored},
      {"typing after the last appends", {KEY_END, KEY_RIGHT, "s"}, "CIAO MONDOS", 12, EditOutcome::Changed},
      {"LEFT stops at the first", {KEY_LEFT, KEY_LEFT}, "CIAO MONDO", 1, EditOutcome::Changed},
      {"BACKSPACE at the first does nothing", {KEY_BACKSPACE}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"BACKSPACE removes before the cursor", {KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE}, "CAO MONDO", 2, EditOutcome::Changed},
      {"insertion upper-cases, cursor stays on its character", {KEY_RIGHT, "x"}, "CXIAO MONDO", 3, EditOutcome::Changed},
      {"a blank is inserted", {"x", " "}, "X CIAO MONDO", 3, EditOutcome::Changed},
      {"digits are ignored", {"7"}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"punctuation is ignored", {"'"}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"accented letters are ignored", {"\x8a"}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"control keys are ignored", {"\t"}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"other extended keys are ignored", {KEY_F2}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"INS is not a key of the editor", {KEY_INSERT}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"CTRL+ENTER is not ENTER", {KEY_CTRL_ENTER}, "CIAO MONDO", 1, EditOutcome::Ignored},
      {"ENTER confirms", {"a", KEY_ENTER}, "ACIAO MONDO", 2, EditOutcome::Confirm},
      {"ESC cancels", {"a", KEY_ESC}, "ACIAO MONDO", 2, EditOutcome::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditLine line{"CIAO MONDO", 1};
    EXPECT_EQ(press(line, c.keys), c.last);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.pos, c.pos);
  }
}

TEST(EditLine, EmptyTextKeepsTheCursorAtOne) {
  EditLine line{"AB", 3};
  press(line, {KEY_BACKSPACE, KEY_BACKSPACE});
  EXPECT_EQ(line.text, "");
  EXPECT_EQ(line.pos, 1);
  for (std::string_view k : {KEY_END, KEY_RIGHT, KEY_DELETE, KEY_BACKSPACE}) {
    edit_key(line, k);
    EXPECT_EQ(line.pos, 1);
  }
  edit_key(line, "q");
  EXPECT_EQ(line.text, "Q");
  EXPECT_EQ(line.pos, 2);
}

TEST(EditLine, TextStopsAtTheEndOfTheSecondRow) {
  EditLine line{std::string(158, 'A'), 1};
  press(line, {KEY_END, KEY_RIGHT});
  EXPECT_EQ(line.pos, 159);
  edit_key(line, "b");  // 159 characters, the cursor after them in the last cell
  EXPECT_EQ(line.pos, 160);
  edit_key(line, "c");  // the last cell: the cursor stays on it
  EXPECT_EQ(line.length(), 160);
  EXPECT_EQ(line.pos, 160);
  EXPECT_EQ(line.text.substr(157), "ABC");
  EXPECT_EQ(edit_key(line, "d"), EditOutcome::Ignored);
  EXPECT_EQ(edit_key(line, KEY_RIGHT), EditOutcome::Changed);
  EXPECT_EQ(line.pos, 160);
  EXPECT_EQ(line.length(), 160);

  EditLine full{std::string(160, 'A'), 1};
  EXPECT_EQ(edit_key(full, "z"), EditOutcome::Ignored);  // no insertion in the middle either
  EXPECT_EQ(full.text, std::string(160, 'A'));
  edit_key(full, KEY_RIGHT);
  edit_key(full, KEY_BACKSPACE);
  EXPECT_EQ(edit_key(full, "z"), EditOutcome::Changed);  // room again after a deletion
  EXPECT_EQ(full.text, "Z" + std::string(159, 'A'));
  EXPECT_EQ(full.pos, 2);
}

TEST(EditLine, CursorNeverLeavesTheText) {
  // Random keys, weighted to insertions so the text reaches the end of the rows.
  const std::string_view keys[] = {KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_BACKSPACE,
                                   KEY_DELETE, "a", "b", " ", "Z", "1", KEY_F1, "a", "b", "c"};
  std::mt19937 gen(12345);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(keys) - 1);
  EditLine line{"CIAO MONDO", 1};
  int longest = 0;
  for (int i = 0; i < 20000; ++i) {
    edit_key(line, keys[pick(gen)]);
    ASSERT_GE(line.pos, 1);
    ASSERT_LE(line.pos, line.length() + 1);
    ASSERT_LE(line.pos, phrase::kEditCells);
    ASSERT_LE(line.length(), phrase::kEditCells);
    longest = std::max(longest, line.length());
  }
  EXPECT_EQ(longest, phrase::kEditCells);
}
