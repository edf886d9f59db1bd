// What the workbench draws: the residue rows, the anagram rows, the phrase row and the key help.
#include "workbench/workbench_view.h"

#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "workbench/workbench.h"

namespace workbench {

using namespace console::literals;

namespace {

constexpr int kResidueRow = 3;
constexpr int kResidueRows = 3;  // rows 3 to 5, which only a split view of many letters fills
constexpr int kAnagramRow = 6;
constexpr int kAnagramRows = 2;  // always cleared, as a phrase of up to 120 letters needs

// The box's title and inks; its key rows are the mode's keys (workbench_keys).
struct KeyHelpBox {
  console::Colors title;
  console::Colors text;
  std::string_view title_text;
  bool blank_after_title;
};

constexpr KeyHelpBox kSwapMoveBox = {
    console::colors::kSwapMoveKeysTitle,
    console::colors::kSwapMoveKeys,
    "Tasti in modo SCAMBIA/SPOSTA",
    true,
};

constexpr KeyHelpBox kInsertDeleteBox = {
    console::colors::kInsertDeleteKeysTitle,
    console::colors::kInsertDeleteKeys,
    "Tasti in modo INSERT/CANC",
    false,
};

// Beside either box, in its ink, from column 47: the word list's two pages, which open in both
// modes. The box's own rows end by column 45.
constexpr int kWordKeysRow = 12;
constexpr int kWordKeysColumn = 47;

}  // namespace

void draw_residue(session::Program& p, const workbench_model::Model& m, workbench_model::ResidueLook look) {
  console::Screen& s = p.screen();
  // A phrase of 120 letters split in two groups needs up to three rows: the vowels, then the
  // consonants from the row after them, either group taking two rows when it has more than 80.
  frame::clear_rows(p.con, kResidueRow, kResidueRows, frame::RowWidth::Full);
  const bool sorted = look == workbench_model::ResidueLook::Sorted;
  if (m.split_view) {
    const std::string vowels = m.residue_vowels();
    s.color(sorted ? console::colors::kSortedResidue : console::colors::kResidueVowels);
    s.locate(kResidueRow, 1);
    s.print_line(vowels);
    const int vowel_rows = std::max(1, (static_cast<int>(vowels.size()) + console::kCols - 1) / console::kCols);
    s.color(sorted ? console::colors::kSortedResidue : console::colors::kText);
    s.locate(kResidueRow + vowel_rows, 1);
    s.print_line(m.residue_consonants());
  } else {
    s.color(sorted ? console::colors::kSortedResidue : console::colors::kText);
    s.locate(kResidueRow, 1);
    s.print_line(m.residue);
  }
}

void draw_key_help(session::Program& p, workbench_model::Mode mode) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, 10, 15, frame::RowWidth::Box);
  const KeyHelpBox& box = mode == workbench_model::Mode::InsertDelete ? kInsertDeleteBox : kSwapMoveBox;
  const BenchKeys keys = workbench_keys(mode);
  s.color(box.text);
  int row = kWordKeysRow;
  for (const auto& key : keys) {
    if (key.shown != session::Shown::Beside) continue;
    s.locate(row++, kWordKeysColumn);
    s.print(key.label);
  }
  s.locate(10, 1);
  s.color(box.title);
  s.print_line(box.title_text);
  s.color(box.text);
  std::vector<std::string_view> rows;
  if (box.blank_after_title) rows.emplace_back();
  for (const auto& key : keys) {
    if (key.shown == session::Shown::Box) rows.push_back(key.label);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row 24 takes no line end, or rows 1 to 24 would scroll.
    if (i + 1 < rows.size()) {
      s.print_line(rows[i]);
    } else {
      s.print(rows[i]);
    }
  }
}

void draw_phrase_row(session::Program& p, const workbench_model::Model& m) {
  console::Screen& s = p.screen();
  s.locate(1, 1);
  if (m.show_phrase) {
    // In the colour in force, as the row has always been shown.
    s.print(m.phrase);
  } else {
    frame::clear_rows(p.con, 1, 2, frame::RowWidth::Full);
  }
}

console::Cursor AnagramRows::draw(session::Program& p, const workbench_model::Model& m,
                                  frame::RowWidth width) {
  console::Screen& s = p.screen();
  const int rows_before = std::max(kAnagramRows, rows_shown_);
  frame::clear_rows(p.con, kAnagramRow, rows_before, width);
  const console::Cursor at{kAnagramRow + m.cursor / console::kCols, m.cursor % console::kCols + 1};
  s.locate(kAnagramRow, 1);
  s.color(console::colors::kLabel);
  // One text from column 1, so that it wraps at column 80 exactly where the cursor counts on
  // the next row; printed in pieces, a piece that does not fit would jump whole to the next row.
  const auto cut = static_cast<std::size_t>(m.cursor);
  const std::string gap = m.mode == workbench_model::Mode::InsertDelete ? " " : "";
  const std::string text = m.anagram.substr(0, cut) + gap + m.anagram.substr(std::min(cut, m.anagram.size()));
  s.print_line(text);
  const int rows_now = (static_cast<int>(text.size()) + console::kCols - 1) / console::kCols;
  rows_shown_ = std::max(kAnagramRows, rows_now);
  // Only marks stacked by the hundred reach the key help; once they leave it, it comes back.
  const int first_help_row = 10;
  if (kAnagramRow + rows_before > first_help_row && kAnagramRow + rows_shown_ <= first_help_row) {
    draw_key_help(p, m.mode);
  }
  return at;
}

void redraw_workbench(session::Program& p, const workbench_model::Model& m, frame::RowWidth width) {
  console::Screen& s = p.screen();
  frame::clear_screen(p.con, width);
  s.locate(3, 1);
  s.show_cursor(true);
  s.color(console::colors::kText);
  // Plain whatever the view; the next residue drawing brings the split rows back.
  s.print_line(m.residue);
  draw_key_help(p, m.mode);
}

void draw_label(console::Screen& s, std::string_view text) {
  s.color(console::colors::kLabel);
  s.print(text);
}
void draw_number(console::Screen& s, long long n) {
  s.color(console::colors::kText);
  s.print_number(n);
}

void draw_own_words(console::Screen& s, std::size_t own_words) {
  if (own_words == 0) return;
  s.locate(2, 1);
  draw_label(s, "Con le tue parole di parole.txt:");
  draw_number(s, static_cast<long long>(own_words));
}

}  // namespace workbench
