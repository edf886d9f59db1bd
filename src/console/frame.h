// The screen frame every screen is drawn in: CSC, CLE, HEA, KEY_WAIT and the title bar.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"

namespace console {

// The blank rows: slot 0 of 40 blanks, slot 1 of 80, slot 2 of 78.
inline const std::array<std::string, 3> BLANK_ROWS = {std::string(40, ' '), std::string(80, ' '),
                                                       std::string(78, ' ')};
inline constexpr std::string_view BLANK = " ";

inline constexpr std::string_view INVALID_KEY_MESSAGE = "       Tasto non valido !!!      ";
inline constexpr std::string_view F1_HINT = "(F1=HELP)";

// The part of the shared state that the frame routines read and write.
struct FrameState {
  int CLEAR_WIDTH = 0;        // 0: messages and row 25 blank 40 columns; 1: 80
  int BOTTOM_LINE_DIRTY = 0;  // row 25 shows the invalid-key message
  Key LAST_KEY;               // the key read by the last KEY_WAIT
  int F1_PRESSED = 0;         // that key was F1
};

// Mode 1 clears the screen and draws the frame; 2 draws the title bar; 3 the invalid-key message.
void CSC(Console& con, FrameState& st, int mode);
// Blanks count rows from row first on, each with BLANK_ROWS slot width; leaves 15 on 0.
void CLE(Console& con, FrameState& st, int first, int count, int width);
// Shows a message at column 1 of the row in blinking light green on red, and beeps.
void HEA(Console& con, FrameState& st, int row, std::string_view message);
// Waits for one key into LAST_KEY and reports F1; puts the title bar back after a message.
void KEY_WAIT(Console& con, FrameState& st);

}  // namespace console
