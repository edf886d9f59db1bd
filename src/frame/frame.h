// The frame every screen is drawn in: the title bar on row 25, the clearing of rows, the blinking
// message with its beep, and the key wait that puts the title bar back after the invalid-key note.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"

namespace frame {

// How wide a row is blanked: the left 40 columns, the whole row, or the 78 columns of a box.
enum class RowWidth { Half, Full, Box };

inline constexpr std::string_view kInvalidKeyMessage = "       Tasto non valido !!!      ";
inline constexpr std::string_view kHelpHint = "(F1=HELP)";

// Every screen blanks its message rows and the title bar across the whole row, but the workbench
// on a short phrase, which blanks the left 40 columns: the width is the drawing screen's to pass.

// What the frame keeps between key waits.
struct Frame {
  // Row 25 holds a note (an invalid key) until the next key, which puts the title bar back in the
  // width of the screen that showed the note.
  std::optional<RowWidth> note_width;
};

// A blank screen with the title bar blanked in the width.
void clear_screen(console::Console& con, RowWidth width = RowWidth::Full);
// Row 25 blank in the width, with the blinking "(F1=HELP)".
void draw_title_bar(console::Console& con, RowWidth width = RowWidth::Full);
// Blanks count rows from row first on; leaves 15 on 0.
void clear_rows(console::Console& con, int first, int count, RowWidth width);
// A message at column 1 of the row, blanked first in the width, in blinking light green on red,
// and a beep.
void show_message(console::Console& con, int row, std::string_view message, RowWidth width = RowWidth::Full);
// A message on row 25 in place of the title bar, which the next key wait puts back.
void show_bottom_note(console::Console& con, Frame& frame, std::string_view message, RowWidth width);
// The invalid-key note on row 25.
void show_invalid_key(console::Console& con, Frame& frame, RowWidth width);
// The note on row 25, if any, goes: the title bar comes back.
void take_note_away(console::Console& con, Frame& frame);
// Waits for one key; puts the title bar back after a note.
console::Key wait_key(console::Console& con, Frame& frame);

}  // namespace frame
