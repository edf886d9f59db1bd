// The residue tools on the workbench: shuffle, sort, the vowel/consonant view and the phrase row.
#include <algorithm>
#include <string>

#include "support/harness.h"
#include "support/workbench_support.h"

using testing_support::Harness;
using testing_support::Keys;
using testing_support::start;
using namespace console;
using session::Step;

namespace {

std::string sorted_letters(std::string s) {
  std::erase(s, ' ');
  std::sort(s.begin(), s.end());
  return s;
}

// The foreground of every non-blank cell from column 1 to the end of the row's text.
std::vector<int> colours(const Harness& h, int row) {
  std::vector<int> out;
  const std::string text = h.con.screen().row_text(row);
  for (int c = 1; c <= 80; ++c) {
    if (text[static_cast<std::size_t>(c - 1)] != ' ') out.push_back(h.fg(row, c));
  }
  return out;
}

}  // namespace

TEST(WorkbenchResidue, SortShowsLettersInOrderInLightGreenUntilNextRedraw) {
  Harness h;
  start(h, "CIAO MONDO", Keys().key(KeyName::Up));
  EXPECT_EQ(h.trimmed(3), "ACDIMNOOO");
  EXPECT_EQ(colours(h, 3), std::vector<int>(9, 10));

  // Other keys that leave the residue alone keep the green; the next letter redraws it in white.
  Harness h2;
  start(h2, "CIAO MONDO", Keys().key(KeyName::Up).key(KeyName::Left).key(KeyName::PageUp).text("x"));
  EXPECT_EQ(h2.fg(3, 1), 10);
  Harness h3;
  start(h3, "CIAO MONDO", Keys().key(KeyName::Up).text("mc"));
  EXPECT_EQ(h3.trimmed(3), "A DI NOOO");
  EXPECT_EQ(colours(h3, 3), std::vector<int>(7, 15));

  // A sorted residue is no longer in the phrase's slots: a letter given back goes at its end.
  Harness h4;
  start(h4, "CIAO MONDO", Keys().key(KeyName::Up).text("m").key(KeyName::Backspace));
  EXPECT_EQ(h4.trimmed(3), "ACDINOOOM");
}

TEST(WorkbenchResidue, ShuffleKeepsLettersAndDropsBlanks) {
  Harness h;
  std::vector<std::string> rows, anagram_rows;
  std::vector<int> cursor_columns;
  h.con.on_wait = [&] {
    rows.push_back(h.trimmed(3));
    anagram_rows.push_back(h.trimmed(6));
    cursor_columns.push_back(h.cursor().col);
  };
  start(h, "CIAO MONDO", Keys().text("o").key(KeyName::Down).key(KeyName::Down).key(KeyName::Backspace));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], "CIA  MONDO");
  for (int i : {2, 3}) {
    const std::string& row = rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(row.size(), 8u) << row;
    EXPECT_EQ(sorted_letters(row), "ACDIMNOO");
    // The anagram and the cursor stay as they were.
    EXPECT_EQ(anagram_rows[static_cast<std::size_t>(i)], "O");
    EXPECT_EQ(cursor_columns[static_cast<std::size_t>(i)], 2);
  }
  // The shuffled residue is no longer in the phrase's slots: the letter given back goes at its end.
  EXPECT_EQ(rows[4], rows[3] + "O");
  EXPECT_EQ(h.fg(3, 1), 15);
}

TEST(WorkbenchResidue, SplitViewRowsAndColours) {
  struct Case {
    const char* name;
    Keys keys;
    const char* vowels;
    const char* consonants;
    int vowel_fg;
    int consonant_fg;
  };
  const Case cases[] = {
      {"phrase order", Keys().key(KeyName::PageDown), "IAOOO", "CMND", 12, 15},
      {"after a sort", Keys().key(KeyName::PageDown).key(KeyName::Up), "AIOOO", "CDMN", 10, 10},
      {"sort first, then split", Keys().key(KeyName::Up).key(KeyName::PageDown), "AIOOO", "CDMN", 12, 15},
      {"letter taken, gaps dropped", Keys().key(KeyName::PageDown).key(KeyName::Up).text("i"), "AOOO", "CDMN", 12, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    start(h, "CIAO MONDO", c.keys);
    EXPECT_EQ(h.trimmed(3), c.vowels);
    EXPECT_EQ(h.trimmed(4), c.consonants);
    EXPECT_EQ(h.fg(3, 1), c.vowel_fg);
    EXPECT_EQ(h.fg(4, 1), c.consonant_fg);
    EXPECT_EQ(h.bg(3, 1), 0);
  }

  // Switched on and off again, the residue is plain and still in the phrase's slots: a letter
  // given back goes to its own place.
  Harness h;
  start(h, "CIAO MONDO", Keys().key(KeyName::PageDown, 2));
  EXPECT_EQ(h.trimmed(3), "CIAO MONDO");
  EXPECT_EQ(h.trimmed(4), "");
  Harness h2;
  start(h2, "CIAO MONDO", Keys().key(KeyName::PageDown, 2).text("c").key(KeyName::Backspace));
  EXPECT_EQ(h2.trimmed(3), "CIAO MONDO");
}

TEST(WorkbenchResidue, PageUpShowsAndHidesPhrase) {
  Harness h;
  start(h, "CIAO MONDO", Keys().text("d").key(KeyName::PageUp));
  EXPECT_EQ(h.trimmed(1), "CIAO MONDO");
  EXPECT_EQ(h.fg(1, 1), 14);  // the colour the anagram row left
  EXPECT_EQ(h.trimmed(6), "D");

  Harness h2;
  start(h2, "CIAO MONDO", Keys().key(KeyName::PageUp, 2));
  EXPECT_EQ(h2.trimmed(1), "");

  // Right after an invalid key the anagram row is not drawn again, so the colour in force is
  // the white that the message and the title bar leave.
  Harness h3;
  start(h3, "CIAO MONDO", Keys().text("dx").key(KeyName::PageUp));
  EXPECT_EQ(h3.trimmed(1), "CIAO MONDO");
  EXPECT_EQ(h3.fg(1, 1), 15);
  EXPECT_EQ(h3.bg(1, 1), 0);
}

TEST(WorkbenchResidue, LongPhraseRowContinuesOnRowTwo) {
  const std::string phrase = std::string(50, 'A') + " " + std::string(50, 'B');
  Harness h;
  start(h, phrase, Keys().key(KeyName::PageUp));
  EXPECT_EQ(h.trimmed(1), phrase.substr(0, 80));
  EXPECT_EQ(h.trimmed(2), phrase.substr(80));
  EXPECT_EQ(h.trimmed(3), phrase.substr(0, 80));  // the residue wraps onto row 4 likewise
  EXPECT_EQ(h.trimmed(4), phrase.substr(80));

  // Hidden again, both rows are blank.
  Harness h2;
  start(h2, phrase, Keys().key(KeyName::PageUp, 2));
  EXPECT_EQ(h2.trimmed(1), "");
  EXPECT_EQ(h2.trimmed(2), "");
}

TEST(WorkbenchResidue, DeletingMarkLeavesResidueUndrawnAndLetterRedrawsIt) {
  Harness h;
  start(h, "ROMA", Keys().text("r o").key(KeyName::Up).key(KeyName::Home).key(KeyName::Right).key(KeyName::Delete));
  EXPECT_EQ(h.trimmed(6), "R O");  // the mark gone, the gap after the R
  EXPECT_EQ(h.trimmed(3), "AM");
  EXPECT_EQ(h.fg(3, 1), 10);  // still the green of the sort

  Harness h2;
  start(h2, "ROMA", Keys().text("r o").key(KeyName::Up).key(KeyName::Home).key(KeyName::Delete));
  EXPECT_EQ(h2.trimmed(3), "AMR");
  EXPECT_EQ(h2.fg(3, 1), 15);
}
