// The phrase editor's text and cursor, and what each key does to them.
#pragma once

#include <string>
#include <string_view>

#include "console/keys.h"

namespace text {

// Rows 6 and 7 of the editor screen: the text and its cursor never go past them.
inline constexpr int kEditCells = 160;

struct EditLine {
  std::string text;
  int pos = 1;  // the cursor, from 1; length() + 1 stands just after the last character

  int length() const { return static_cast<int>(text.size()); }
  // The furthest the cursor may go: after the last character, but never off the two rows.
  int last_pos() const { return length() + 1 < kEditCells ? length() + 1 : kEditCells; }
};

enum class EditOutcome {
  Confirm,  // ENTER
  Cancel,   // ESC
  Changed,  // the text or the cursor moved: draw the text again
  Ignored,  // a key the editor does not know, or one with nothing to do: no redraw, no sound
};

// Applies one key to the line.
EditOutcome edit_key(EditLine& line, console::Key key);

}  // namespace text
