// What the workbench draws: the residue rows, the key help, the phrase row, the anagram rows, and
// the header rows its word and anagram pages share.
#pragma once

#include <span>
#include <string_view>

#include "session/program.h"
#include "session/screen_runner.h"
#include "workbench_model/model.h"

namespace workbench {

// Rows 3 to 5: the residue plain, or its vowels and consonants; light green right after a sort.
void draw_residue(session::Program& p, const workbench_model::Model& m, workbench_model::ResidueLook look);
// Rows 10 to 24: the keys of the current mode.
void draw_key_help(session::Program& p, workbench_model::Mode mode);
// Row 1: the phrase while it is shown, else rows 1 and 2 blanked.
void draw_phrase_row(session::Program& p, const workbench_model::Model& m);
// Rows 6 and 7, and as many more as a long anagram reaches: the anagram with the gap of
// insert/delete mode. It keeps how many rows it took last, so that the rows a shorter anagram
// leaves are cleared.
class AnagramRows {
 public:
  // Draws the anagram; returns where the cursor goes: where the next character goes, on
  // whichever row that is.
  console::Cursor draw(session::Program& p, const workbench_model::Model& m, frame::RowWidth width);

 private:
  int rows_shown_ = 0;
};
// The workbench as it opens: the residue plain, the key help.
void redraw_workbench(session::Program& p, const workbench_model::Model& m, frame::RowWidth width);

// The header rows of the word and anagram pages: a label, then its number.
void draw_label(console::Screen& s, std::string_view text);
void draw_number(console::Screen& s, long long n);
// Row 2 of the word and anagram pages, when the user's own words joined the list: how many.
void draw_own_words(console::Screen& s, std::size_t own_words);

// Rows 22 to 24 of the word and anagram pages: the lines of key hints their keys write.
template <class State, class R>
void draw_key_hints(console::Screen& s, std::span<const session::KeyRow<State, R>> keys) {
  s.locate(22, 1);
  s.color(console::colors::kLabel);
  s.print_line(session::hint_line(keys, session::Shown::Line1));
  s.print_line(session::hint_line(keys, session::Shown::Line2));
  // Row 24 takes no line end, or rows 1 to 24 would scroll.
  s.print(session::hint_line(keys, session::Shown::Line3));
  s.color(console::colors::kText);
}

}  // namespace workbench
