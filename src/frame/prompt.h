// The program's own ways of asking: a line typed at the cursor, and the key that ends the program.
#pragma once

#include <cstddef>
#include <string>

#include "console/console.h"

namespace frame {

// The longest reply line input takes: three full rows.
inline constexpr std::size_t kLineInputMax = 240;

// Reads one line at the cursor: echoes printable keys, BACKSPACE erases, ENTER ends and moves
// down a row. Other keys are ignored. Returns the reply as typed, at most max_length bytes.
std::string line_input(console::Console& con, std::size_t max_length = kLineInputMax);

// The end of the program: "Press any key to continue" on the last row, a key, then unwinds
// to main with the exit code.
[[noreturn]] void end_program(console::Console& con, int exit_code = 0);

}  // namespace frame
