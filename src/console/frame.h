// The frame every screen is drawn in: the title bar on row 25, the clearing of rows, the blinking
// message with its beep, and the key wait that puts the title bar back after the invalid-key note.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/keys.h"

namespace console {

// How wide a row is blanked: the left 40 columns, the whole row, or the 78 columns of a box.
enum class RowWidth { Half, Full, Box };

inline constexpr std::string_view kInvalidKeyMessage = "       Tasto non valido !!!      ";
inline constexpr std::string_view kHelpHint = "(F1=HELP)";

// What the frame keeps between screens.
struct Frame {
  RowWidth clear_width = RowWidth::Half;  // of message rows and the title bar; Full but for short phrases
  bool invalid_key_shown = false;         // row 25 holds a note (an invalid key) until the next key
};

// A blank screen with the title bar.
void clear_screen(Console& con, const Frame& frame);
// Row 25 blank in the clear width, with the blinking "(F1=HELP)".
void draw_title_bar(Console& con, const Frame& frame);
// Blanks count rows from row first on; leaves 15 on 0.
void clear_rows(Console& con, int first, int count, RowWidth width);
// A message at column 1 of the row in blinking light green on red, and a beep.
void show_message(Console& con, const Frame& frame, int row, std::string_view message);
// A message on row 25 in place of the title bar, which the next key wait puts back.
void show_bottom_note(Console& con, Frame& frame, std::string_view message);
// The invalid-key note on row 25.
void show_invalid_key(Console& con, Frame& frame);
// Waits for one key; puts the title bar back after the invalid-key note.
Key wait_key(Console& con, Frame& frame);

}  // namespace console
