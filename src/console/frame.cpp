// The frame routines shared by every screen.
#include "console/frame.h"

#include <array>
#include <string>

namespace console {

namespace {

const std::string& blank_row(RowWidth width) {
  // The enum value is the index, so the order must follow RowWidth: Half 40, Full 80, Box 78
  // blanks.
  static const std::array<std::string, 3> rows = {std::string(40, ' '), std::string(80, ' '), std::string(78, ' ')};
  return rows[static_cast<std::size_t>(width)];
}

}  // namespace

void draw_title_bar(Console& con, const Frame& frame) {
  Screen& s = con.screen();
  s.color(15, 0);
  s.locate(kRows, 1);
  s.show_cursor(false);
  s.print(blank_row(frame.clear_width));
  s.locate(kRows, 43);
  // Foregrounds from 16 up blink: 17 is 16 + 1, blinking blue on white.
  s.color(17, 15);
  s.print(kHelpHint);
  s.color(15, 0);
}

void clear_screen(Console& con, const Frame& frame) {
  Screen& s = con.screen();
  s.clear_screen();
  draw_title_bar(con, frame);
  // Comes last because it brings the cursor back to row 1, column 1 from row 25, and fills rows
  // 1-24 in the 15 on 0 that the title bar leaves set.
  s.clear_text_area();
}

void clear_rows(Console& con, int first, int count, RowWidth width) {
  Screen& s = con.screen();
  s.color(15, 0);
  for (int row = first; row < first + count; ++row) {
    s.locate(row, 1);
    s.show_cursor(false);
    s.print(blank_row(width));
  }
}

void show_message(Console& con, const Frame& frame, int row, std::string_view message) {
  clear_rows(con, row, 1, frame.clear_width);
  Screen& s = con.screen();
  s.locate(row, 1);
  s.show_cursor(false);
  s.color(26, 4);
  s.print(message);
  s.color(15, 0);
  s.print(" ");
  con.beep();
}

void show_bottom_note(Console& con, Frame& frame, std::string_view message) {
  show_message(con, frame, kRows, message);
  frame.invalid_key_shown = true;
}

void show_invalid_key(Console& con, Frame& frame) { show_bottom_note(con, frame, kInvalidKeyMessage); }

Key wait_key(Console& con, Frame& frame) {
  const Key key = con.wait_key();
  // Tested only once the key has arrived, so the note stays up during the wait. The redraw blanks
  // clear_width columns: with Half, a note must fit in 40 to vanish whole.
  if (frame.invalid_key_shown) {
    frame.invalid_key_shown = false;
    draw_title_bar(con, frame);
  }
  return key;
}

}  // namespace console
