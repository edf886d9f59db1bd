// The workbench model alone: shuffle, sort, letters given back, the tidying of marks and the
// entry forms, each reached through the key that does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/random.h"
#include "workbench_model/model.h"

using console::KeyName;
using workbench_model::Mode;
using workbench_model::Model;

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

Model with_residue(const std::string& residue) {
  Model m;
  m.residue = residue;
  return m;
}

}  // namespace

TEST(WorkbenchShuffle, DrawsEachLetterWithoutReplacement) {
  struct Case {
    std::vector<double> draws;
    const char* result;
  };
  // Y = int(r * X + 1): r near 0 takes the first letter left, r near 1 the last.
  for (const Case& c : {Case{{0.0}, "CIAMOND"}, Case{{0.999999}, "DNOMAIC"}, Case{{0.5}, "MOANIDC"}}) {
    SCOPED_TRACE(c.result);
    Model m = with_residue(" CIA MOND ");
    FixedRandom random(c.draws);
    const workbench_model::KeyEffect e = workbench_model::handle_key(m, KeyName::Down, random);
    EXPECT_EQ(m.residue, c.result);
    EXPECT_EQ(m.compact_residue(), c.result);
    EXPECT_TRUE(m.residue_rearranged);
    EXPECT_EQ(e.residue, workbench_model::ResidueLook::Plain);
  }
  // A draw that rounds up to 1 still picks a letter of the residue.
  Model m = with_residue("AB");
  FixedRandom one({1.0});
  workbench_model::handle_key(m, KeyName::Down, one);
  EXPECT_EQ(m.residue, "BA");
}

TEST(WorkbenchSort, OrdersLettersAndDropsBlanks) {
  FixedRandom unused({0.0});
  Model m = with_residue("CIAO  MONDO Z A");
  const workbench_model::KeyEffect e = workbench_model::handle_key(m, KeyName::Up, unused);
  EXPECT_EQ(m.residue, "AACDIMNOOOZ");
  EXPECT_TRUE(m.residue_rearranged);
  EXPECT_EQ(e.residue, workbench_model::ResidueLook::Sorted);

  // A character that is no letter (only a damaged entry brings one) is kept, not lost.
  Model odd = with_residue("B?A");
  workbench_model::handle_key(odd, KeyName::Up, unused);
  EXPECT_EQ(odd.residue, "AB?");
}

TEST(WorkbenchRelease, PositionalLetterGoesToLeftmostFreeSlotOfIt) {
  struct Case {
    const char* residue;
    const char* anagram;  // the letters not in the residue; BACKSPACE gives back the last
    const char* result;
  };
  for (const Case& c : {Case{"A  A", "NN", "AN A"}, Case{"AN A", "N", "ANNA"}, Case{"    ", "NNAA", "A   "},
                        Case{"A   ", "NNA", "A  A"}}) {
    SCOPED_TRACE(testing::Message() << c.residue << " + " << c.anagram);
    Model m = Model::fresh("ANNA");
    m.residue = c.residue;
    m.anagram = c.anagram;
    m.cursor = m.length();
    FixedRandom unused({0.0});
    workbench_model::handle_key(m, KeyName::Backspace, unused);
    EXPECT_EQ(m.residue, c.result);
  }
}

TEST(WorkbenchRelease, RearrangedLetterIsAppendedAndGapsClose) {
  Model m = Model::fresh("CODO");
  m.residue_rearranged = true;
  m.residue = "O D O";
  m.anagram = "C";
  m.cursor = 1;
  FixedRandom unused({0.0});
  workbench_model::handle_key(m, KeyName::Backspace, unused);
  EXPECT_EQ(m.residue, "ODOC");
  EXPECT_EQ(m.anagram, "");
}

// A delete tidies what is left: runs of marks merge into one and a leading mark goes.
TEST(WorkbenchTidy, MergesRunsAndDropsLeadingMark) {
  struct Case {
    const char* after_delete;
    const char* tidied;
  };
  for (const Case& c :
       {Case{"AB_C", "AB_C"}, Case{"A__B", "A_B"}, Case{"_AB", "AB"}, Case{"__A___B_", "A_B_"}}) {
    SCOPED_TRACE(c.after_delete);
    Model m = Model::fresh("X");
    m.residue_rearranged = true;
    m.residue = "";
    m.anagram = std::string("X") + c.after_delete;
    m.cursor = 0;
    FixedRandom unused({0.0});
    workbench_model::handle_key(m, KeyName::Delete, unused);  // takes the X away
    EXPECT_EQ(m.anagram, c.tidied);
    EXPECT_EQ(m.residue, "X");
    EXPECT_EQ(m.cursor, 0);
  }
}

// What the tidy did decides where CTRL+RIGHT leaves the pointer: one place on when nothing
// merged, held when the moved mark merged with the next, and once more when a mark reached the
// front and was dropped.
TEST(WorkbenchTidy, DragRightFollowsWhatTheTidyDid) {
  struct Case {
    const char* before;
    int pointer;
    const char* after;
    int pointer_after;
  };
  for (const Case& c : {Case{"ABC", 0, "BAC", 1}, Case{"AB_C_D", 3, "AB_CD", 3}, Case{"A_BC", 0, "BAC", 1}}) {
    SCOPED_TRACE(c.before);
    Model m = Model::fresh("ABCD");
    m.mode = Mode::SwapMove;
    m.anagram = c.before;
    m.cursor = c.pointer;
    FixedRandom unused({0.0});
    workbench_model::handle_key(m, KeyName::CtrlRight, unused);
    EXPECT_EQ(m.anagram, c.after);
    EXPECT_EQ(m.cursor, c.pointer_after);
  }
}

TEST(WorkbenchEntryForm, MarksAndBlanks) {
  Model m = Model::fresh("CIAO M");
  m.anagram = "CIAO__M_";
  EXPECT_EQ(m.entry(), "CIAO  M");  // marks become blanks, none left at the end

  // A partial entry taken up again shows its blanks as marks.
  const Model back = Model::resumed("CIAO M", {"CIAO  M", ""});
  EXPECT_EQ(back.anagram, "CIAO__M");

  Model part = Model::fresh("ABCD");
  part.anagram = "AB_";
  part.residue = " C D ";
  EXPECT_EQ(part.partial(), (anagram_list::PartialHalves{"AB", "CD"}));
}
