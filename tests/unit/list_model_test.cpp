// Deleting entries from the anagram list.
#include "list/list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state.h"

namespace {

std::vector<std::string> entries_of(const app::State& st) {
  std::vector<std::string> out;
  for (int n = 1; n <= st.LIST_COUNT; ++n) out.push_back(st.ANAGRAM_LIST[static_cast<std::size_t>(n)]);
  return out;
}

app::State list_of(int n) {
  app::State st;
  st.ANAGRAM_LIST[0] = "PHRASE";
  for (int i = 1; i <= n; ++i) st.ANAGRAM_LIST[static_cast<std::size_t>(i)] = "E" + std::to_string(i);
  st.LIST_COUNT = n;
  return st;
}

}  // namespace

TEST(ListDelete, ClosesTheGapAndKeepsTheOrder) {
  struct Case {
    int count;
    int k;
    std::vector<std::string> after;
  };
  for (const Case& c : {Case{5, 3, {"E1", "E2", "E4", "E5"}}, Case{5, 1, {"E2", "E3", "E4", "E5"}},
                        Case{5, 5, {"E1", "E2", "E3", "E4"}}, Case{1, 1, {}}}) {
    SCOPED_TRACE(testing::Message() << c.count << " entries, delete " << c.k);
    app::State st = list_of(c.count);
    st.LIST_STATE = 2;
    st.FILE_STATE = 1;
    list::LIST_DELETE(st, c.k);
    EXPECT_EQ(entries_of(st), c.after);
    EXPECT_EQ(st.ANAGRAM_LIST[0], "PHRASE");
    EXPECT_EQ(st.LIST_STATE, 2);  // the flags follow the list only when the workbench starts
    EXPECT_EQ(st.FILE_STATE, 1);
  }
}

TEST(ListDelete, LastEntryOfAFullListLeavesNothingAboveTheCount) {
  app::State st = list_of(100);
  list::LIST_DELETE(st, 100);
  EXPECT_EQ(st.LIST_COUNT, 99);
  EXPECT_EQ(st.ANAGRAM_LIST[99], "E99");
  EXPECT_EQ(st.ANAGRAM_LIST[100], "");

  app::State st2 = list_of(100);
  list::LIST_DELETE(st2, 1);
  EXPECT_EQ(st2.ANAGRAM_LIST[1], "E2");
  EXPECT_EQ(st2.ANAGRAM_LIST[99], "E100");
  EXPECT_EQ(st2.ANAGRAM_LIST[100], "");
}

TEST(ListDelete, NumberOutsideTheListChangesNothing) {
  for (int k : {0, -1, 6}) {
    SCOPED_TRACE(k);
    app::State st = list_of(5);
    list::LIST_DELETE(st, k);
    EXPECT_EQ(entries_of(st), (std::vector<std::string>{"E1", "E2", "E3", "E4", "E5"}));
  }
}
