// The anagram list on its own: appending up to its capacity and deleting entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anagram_list/anagram_list.h"

namespace {

// Fills the entries directly instead of through append, so the set-up does not depend on the
// method under test. Names carry their 1-based starting position: list_of(3) holds E1, E2, E3,
// which shows after a deletion where each entry came from.
anagram_list::AnagramList list_of(int n) {
  anagram_list::AnagramList l;
  l.phrase = "PHRASE";
  for (int i = 1; i <= n; ++i) l.entries.push_back("E" + std::to_string(i));
  return l;
}

std::vector<std::string> numbered(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int i : numbers) out.push_back("E" + std::to_string(i));
  return out;
}

}  // namespace

TEST(ListAppend, AddsAtTheEndUntilTheListHoldsOneHundred) {
  anagram_list::AnagramList l = list_of(0);
  EXPECT_FALSE(l.full());
  EXPECT_TRUE(l.append("FIRST"));
  EXPECT_EQ(l.count(), 1);
  EXPECT_EQ(l.entry(1), "FIRST");

  // At 99 entries one place is left, so the same append must succeed and turn full() from false to
  // true.
  anagram_list::AnagramList almost = list_of(99);
  EXPECT_FALSE(almost.full());
  EXPECT_TRUE(almost.append("LAST"));
  EXPECT_EQ(almost.count(), 100);
  EXPECT_EQ(almost.entry(100), "LAST");
  EXPECT_EQ(almost.entry(99), "E99");
  EXPECT_TRUE(almost.full());

  // A full list takes no more: nothing is written past the hundredth entry.
  EXPECT_FALSE(almost.append("ONE TOO MANY"));
  EXPECT_EQ(almost.count(), 100);
  EXPECT_EQ(almost.entry(100), "LAST");
  EXPECT_EQ(almost.phrase, "PHRASE");
}

TEST(ListDelete, ClosesTheGapAndKeepsTheOrder) {
  struct Case {
    int count;
    int k;
    std::vector<std::string> after;
  };
  // Deletes from the middle, the front, the end and a list of one. Removing 3 of 5 moves E4 and E5
  // down to positions 3 and 4.
  for (const Case& c : {Case{5, 3, numbered({1, 2, 4, 5})}, Case{5, 1, numbered({2, 3, 4, 5})},
                        Case{5, 5, numbered({1, 2, 3, 4})}, Case{1, 1, {}}}) {
    SCOPED_TRACE(testing::Message() << c.count << " entries, delete " << c.k);
    anagram_list::AnagramList l = list_of(c.count);
    l.remove(c.k);
    EXPECT_EQ(l.entries, c.after);
    EXPECT_EQ(l.count(), c.count - 1);
    EXPECT_EQ(l.phrase, "PHRASE");
  }
}

TEST(ListDelete, DeleteFromAFullListLeavesNothingAfterTheLastEntry) {
  anagram_list::AnagramList last = list_of(100);
  last.remove(100);
  EXPECT_EQ(last.count(), 99);
  EXPECT_EQ(last.entry(99), "E99");
  EXPECT_FALSE(last.full());

  // Deleting the first of 100 is the longest shift: 99 entries each move down one, so E100 ends at
  // 99.
  anagram_list::AnagramList first = list_of(100);
  first.remove(1);
  EXPECT_EQ(first.count(), 99);
  EXPECT_EQ(first.entry(1), "E2");
  EXPECT_EQ(first.entry(99), "E100");
  // The slot that was freed is gone: the next append lands right after E100.
  ASSERT_TRUE(first.append("NEW"));
  EXPECT_EQ(first.entry(99), "E100");
  EXPECT_EQ(first.entry(100), "NEW");
}

TEST(ListDelete, NumberOutsideTheListChangesNothing) {
  // Just below the first number, negative, one past the end, and far past it: the valid range
  // follows the current count.
  for (int k : {0, -1, 6, 100}) {
    SCOPED_TRACE(k);
    anagram_list::AnagramList l = list_of(5);
    l.remove(k);
    EXPECT_EQ(l.entries, numbered({1, 2, 3, 4, 5}));
  }
  anagram_list::AnagramList empty = list_of(0);
  empty.remove(1);
  EXPECT_EQ(empty.count(), 0);
}
