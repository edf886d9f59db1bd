// The frame routines shared by every screen.
#include "frame/frame.h"

#include <array>
#include <string>

namespace frame {

namespace {

const std::string& blank_row(RowWidth width) {
  static const std::array<std::string, 3> rows = {std::string(40, ' '), std::string(80, ' '), std::string(78, ' ')};
  return rows[static_cast<std::size_t>(width)];
}

std::size_t columns(RowWidth width) { return blank_row(width).size(); }

// The width that blanks a message with the blank after it: the screen's own where that holds it,
// else the whole row, so that no piece of a long note outlives it.
RowWidth covering(RowWidth width, std::size_t message_length) {
  return message_length + 1 <= columns(width) ? width : RowWidth::Full;
}

RowWidth wider(RowWidth a, RowWidth b) { return columns(a) >= columns(b) ? a : b; }

}  // namespace

void draw_title_bar(console::Console& con, RowWidth width) {
  console::Screen& s = con.screen();
  s.color(console::colors::kText);
  s.locate(console::kRows, 1);
  s.show_cursor(false);
  s.print(blank_row(width));
  s.locate(console::kRows, 43);
  s.color(console::colors::kHelpHint);
  s.print(kHelpHint);
  s.color(console::colors::kText);
}

void clear_screen(console::Console& con, RowWidth width) {
  console::Screen& s = con.screen();
  s.clear_screen();
  draw_title_bar(con, width);
  s.clear_text_area();
}

void clear_rows(console::Console& con, int first, int count, RowWidth width) {
  console::Screen& s = con.screen();
  s.color(console::colors::kText);
  for (int row = first; row < first + count; ++row) {
    s.locate(row, 1);
    s.show_cursor(false);
    s.print(blank_row(width));
  }
}

void show_message(console::Console& con, int row, std::string_view message, RowWidth width) {
  clear_rows(con, row, 1, width);
  console::Screen& s = con.screen();
  s.locate(row, 1);
  s.show_cursor(false);
  s.color(console::colors::kMessage);
  s.print(message);
  s.color(console::colors::kText);
  s.print(" ");
  con.beep();
}

void show_bottom_note(console::Console& con, Frame& frame, std::string_view message, RowWidth width) {
  // A note longer than the screen's width is blanked in full when the title bar comes back, and so
  // is one a new note replaces before any key.
  const RowWidth span = covering(width, message.size());
  show_message(con, console::kRows, message, frame.note_width ? wider(span, *frame.note_width) : width);
  frame.note_width = span;
}

void show_invalid_key(console::Console& con, Frame& frame, RowWidth width) {
  show_bottom_note(con, frame, kInvalidKeyMessage, width);
}

void take_note_away(console::Console& con, Frame& frame) {
  if (frame.note_width) {
    draw_title_bar(con, *frame.note_width);
    frame.note_width.reset();
  }
}

console::Key wait_key(console::Console& con, Frame& frame) {
  const console::Key key = con.wait_key();
  take_note_away(con, frame);
  return key;
}

}  // namespace frame
