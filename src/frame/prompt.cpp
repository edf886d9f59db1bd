// Line input and the end of the program, the same on every console.
#include "frame/prompt.h"

#include <string_view>
#include <utility>
#include <vector>

#include "console/colors.h"
#include "console/keys.h"

namespace frame {

std::string line_input(console::Console& con, std::size_t max_length) {
  console::Screen& screen = con.screen();
  std::string reply;
  // Where each typed character was echoed, so BACKSPACE can blank it even across a wrap.
  std::vector<std::pair<int, int>> at;
  // The echo never runs past row 24, so a long reply cannot scroll the screen away.
  const console::Cursor start = screen.cursor();
  if (start.row <= console::kTextRows) {
    const int room = (console::kTextRows - start.row) * console::kCols + (console::kCols - start.col + 1);
    if (room >= 0 && static_cast<std::size_t>(room) < max_length) max_length = static_cast<std::size_t>(room);
  }
  for (;;) {
    const console::Key key = con.wait_key();
    if (key == console::KeyName::Enter) {
      screen.newline();
      return reply;
    }
    if (key == console::KeyName::Backspace) {
      if (reply.empty()) continue;
      reply.pop_back();
      auto [row, col] = at.back();
      at.pop_back();
      screen.locate(row, col);
      screen.print(" ");
      screen.locate(row, col);
      continue;
    }
    if (!key.is_printable()) continue;  // extended keys and control characters are never echoed
    if (reply.size() >= max_length) {
      con.beep();
      continue;
    }
    console::Cursor c = screen.cursor();
    if (c.col > console::kCols) {
      screen.newline();
      c = screen.cursor();
    }
    at.emplace_back(c.row, c.col);
    screen.print(std::string_view(&key.ch, 1));
    reply += key.ch;
  }
}

void end_program(console::Console& con, int exit_code) {
  // The closing line takes the whole last row, in the console's plain colours.
  console::Screen& s = con.screen();
  s.color(console::colors::kPlain);
  s.locate(console::kRows, 1);
  s.print(std::string(console::kCols, ' '));
  s.locate(console::kRows, 1);
  s.print("Press any key to continue");
  s.show_cursor(false);
  con.wait_key();
  throw console::ProgramEnded{console::ProgramEnded::Why::Ended, exit_code};
}

}  // namespace frame
