// The workbench operations on the state alone: shuffle, sort, release, tidy and the entry form.
#include <gtest/gtest.h>

#include <vector>

#include "app/state.h"
#include "workbench/edit_operations.h"
#include "workbench/entry_form.h"
#include "workbench/residue_tools.h"

namespace {

// Hands out the given values in turn.
class FixedRandom : public platform::Random {
 public:
  explicit FixedRandom(std::vector<double> values) : values_(std::move(values)) {}
  void seed(std::uint64_t) override {}
  double next() override { return values_[i_++ % values_.size()]; }

 private:
  std::vector<double> values_;
  std::size_t i_ = 0;
};

app::State with_residue(const std::string& residue) {
  app::State st;
  st.RESIDUE = residue;
  workbench::COMPACT(st);
  return st;
}

}  // namespace

TEST(WorkbenchShuffle, DrawsEachLetterWithoutReplacement) {
  struct Case {
    std::vector<double> draws;
    const char* result;
  };
  // Y = int(r * X + 1): r near 0 takes the first letter left, r near 1 the last.
  for (const Case& c : {Case{{0.0}, "CIAMOND"}, Case{{0.999999}, "DNOMAIC"}, Case{{0.5}, "MOANIDC"}}) {
    app::State st = with_residue(" CIA MOND ");
    FixedRandom rnd(c.draws);
    workbench::SHUFFLE_RESIDUE(st, rnd);
    EXPECT_EQ(st.RESIDUE, c.result);
    EXPECT_EQ(st.COMPACT_RESIDUE, c.result);
  }
  // A draw that rounds up to 1 still picks a letter of the residue.
  app::State st = with_residue("AB");
  FixedRandom one({1.0});
  workbench::SHUFFLE_RESIDUE(st, one);
  EXPECT_EQ(st.RESIDUE, "BA");
}

TEST(WorkbenchSort, OrdersLettersAndDropsBlanks) {
  app::State st = with_residue("CIAO  MONDO Z A");
  workbench::SORT_RESIDUE(st);
  EXPECT_EQ(st.RESIDUE, "AACDIMNOOOZ");
  EXPECT_EQ(st.COMPACT_COUNT, 11);

  // A character that is no letter (only a damaged entry brings one) is kept, not lost.
  app::State odd = with_residue("B?A");
  workbench::SORT_RESIDUE(odd);
  EXPECT_EQ(odd.RESIDUE, "AB?");
}

TEST(WorkbenchRelease, PositionalLetterGoesToLeftmostFreeSlotOfIt) {
  struct Case {
    const char* residue;
    const char* letter;
    const char* result;
  };
  for (const Case& c : {Case{"A  A", "N", "AN A"}, Case{"AN A", "N", "ANNA"}, Case{"    ", "A", "A   "},
                        Case{"A   ", "A", "A  A"}}) {
    app::State st;
    st.PHRASE_TEMPLATE = "ANNA";
    st.RESIDUE = c.residue;
    workbench::RELEASE_LETTER(st, c.letter);
    EXPECT_EQ(st.RESIDUE, c.result) << c.residue << " + " << c.letter;
  }
}

TEST(WorkbenchRelease, RearrangedLetterIsAppendedAndGapsClose) {
  app::State st;
  st.RESIDUE_REARRANGED = 1;
  st.RESIDUE = "O D O";
  workbench::RELEASE_LETTER(st, "C");
  EXPECT_EQ(st.RESIDUE, "ODOC");
}

TEST(WorkbenchTidy, MergesRunsAndDropsLeadingMark) {
  struct Case {
    const char* before;
    const char* after;
    int result;
  };
  for (const Case& c :
       {Case{"AB_C", "AB_C", 0}, Case{"A__B", "A_B", 1}, Case{"_AB", "AB", 2}, Case{"__A___B_", "A_B_", 2}}) {
    app::State st;
    st.CURRENT_ANAGRAM = c.before;
    st.ANAGRAM_LENGTH = static_cast<int>(st.CURRENT_ANAGRAM.size());
    workbench::TIDY_ANAGRAM(st);
    EXPECT_EQ(st.CURRENT_ANAGRAM, c.after);
    EXPECT_EQ(st.ANAGRAM_LENGTH, static_cast<int>(st.CURRENT_ANAGRAM.size()));
    EXPECT_EQ(st.TIDY_RESULT, c.result) << c.before;
  }
}

TEST(WorkbenchEntryForm, MarksAndBlanks) {
  app::State st;
  st.CURRENT_ANAGRAM = "CIAO__M_";
  workbench::MARKS_TO_BLANKS(st);
  EXPECT_EQ(st.CURRENT_ANAGRAM, "CIAO  M");
  workbench::BLANKS_TO_MARKS(st);
  EXPECT_EQ(st.CURRENT_ANAGRAM, "CIAO__M");

  st.CURRENT_ANAGRAM = "AB_";
  st.RESIDUE = " C D ";
  workbench::MAKE_PARTIAL(st);
  EXPECT_EQ(st.PARTIAL_FLAG, 1);
  EXPECT_EQ(st.PARTIAL_ANAGRAM, "AB");
  EXPECT_EQ(st.PARTIAL_RESIDUE, "CD");
}
