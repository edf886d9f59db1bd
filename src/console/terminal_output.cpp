// The frame encoder: cells to UTF-8 (or ASCII), the program's colours to SGR, and the diff between frames.
#include "console/terminal_output.h"

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <string>

#include "console/cp437.h"

namespace console {

namespace {

bool is_utf8_locale(const char* value) {
  std::string v(value);
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
}

const char* first_set(const char* a, const char* b, const char* c) {
  for (const char* v : {a, b, c}) {
    if (v != nullptr && *v != '\0') return v;
  }
  return nullptr;
}

// The program numbers colours as the PC did (1 blue, 4 red); ANSI the other way round.
int ansi_hue(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

// Row, column and SGR numbers: 0 to 107.
void append_number(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

}  // namespace

TerminalTraits TerminalTraits::from(const char* term, const char* lc_all, const char* lc_ctype, const char* lang) {
  TerminalTraits t;
  const std::string_view name = term != nullptr ? term : "";
  if (name == "linux") {
    t.colours = Colours::LinuxConsole;
    t.linux_console = true;
  } else if (name == "xterm" || name == "ansi" || name.starts_with("vt")) {
    t.colours = Colours::Eight;  // these terminal descriptions promise eight colours only
  }
  // xterm (with its window operations allowed), VTE, Konsole, PuTTY, mintty and iTerm2 all call
  // themselves xterm-something; rxvt-unicode honours it too. tmux and screen (TERM screen-* or
  // tmux-*) size their panes themselves.
  for (std::string_view family : {"xterm", "rxvt", "putty", "konsole"}) {
    if (name.starts_with(family)) t.resizable_window = true;
  }
  const char* locale = first_set(lc_all, lc_ctype, lang);
  t.utf8 = locale != nullptr && is_utf8_locale(locale);
  return t;
}

TerminalTraits TerminalTraits::from_environment() {
  return from(std::getenv("TERM"), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

char ascii_stand_in(std::uint8_t b) {
  // Pictures of the control codes: arrows as arrowheads, the rest as a plain mark.
  static constexpr std::string_view kLow = " oo******oooo***><|!PS-|^v><L-^v";
  static_assert(kLow.size() == 32);
  // 0x80-0xFF: accented letters as the plain letter, « » as quotes, lines and blocks as + - | = #.
  static constexpr std::string_view kHigh =
      "CueaaaaceeeiiiAA"
      "EaAooouuyOUcLYPf"
      "aiounNao?--22!\"\""
      "###|++++++|+++++"
      "++++-++++++++=++"
      "+++++++++++#####"
      "aBGpSsutFOOd8fen"
      "=+><()/~o..vn2# ";
  static_assert(kHigh.size() == 128);
  if (b < 0x20) return kLow[b];
  if (b < 0x7F) return static_cast<char>(b);
  if (b == 0x7F) return '^';
  return kHigh[b - 0x80];
}

FrameEncoder::Pen FrameEncoder::pen_for(const Cell& c) const {
  Pen p;
  p.blink = c.blink;
  switch (traits_.colours) {
    case TerminalTraits::Colours::Sixteen:
      p.fg = ((c.fg & 8) ? 90 : 30) + ansi_hue(c.fg);
      p.bg = ((c.bg & 8) ? 100 : 40) + ansi_hue(c.bg);
      break;
    case TerminalTraits::Colours::Eight:
      p.fg = 30 + ansi_hue(c.fg);
      p.bold = (c.fg & 8) != 0;
      p.bg = 40 + ansi_hue(c.bg);  // bright white falls to light grey, and so on
      break;
    case TerminalTraits::Colours::LinuxConsole:
      p.fg = 30 + ansi_hue(c.fg);
      p.bold = (c.fg & 8) != 0;
      p.bg = 40 + ansi_hue(c.bg);
      p.blink = c.blink || (c.bg & 8) != 0;  // the console shows blink as a bright background
      break;
  }
  return p;
}

void FrameEncoder::set_pen(const Pen& p, std::string& out) {
  if (pen_ && *pen_ == p) return;
  std::string params;
  auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    append_number(params, n);
  };
  if (!pen_) {
    add(0);
    if (p.bold) add(1);
    if (p.blink) add(5);
    add(p.fg);
    add(p.bg);
  } else {
    if (p.bold != pen_->bold) add(p.bold ? 1 : 22);
    if (p.blink != pen_->blink) add(p.blink ? 5 : 25);
    if (p.fg != pen_->fg) add(p.fg);
    if (p.bg != pen_->bg) add(p.bg);
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  pen_ = p;
}

void FrameEncoder::move_to(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  out += "\x1b[";
  if (row != 1 || col != 1) {
    append_number(out, row);
    if (col != 1) {
      out += ';';
      append_number(out, col);
    }
  }
  out += 'H';
  row_ = row;
  col_ = col;
}

void FrameEncoder::encode(const Screen& screen, std::string& out) {
  const bool whole = !valid_;
  if (whole) {
    // Attributes off first, so the clear takes the terminal's own background outside our 80x25.
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_.reset();
    row_ = 1;
    col_ = 1;
  }
  static_assert(sizeof(Cell) == 4, "cells are compared a row at a time as plain bytes");
  const Cell* pen_cell = nullptr;  // the last cell written: the terminal's pen is its pen
  for (int r = 1; r <= kRows; ++r) {
    Cell* last_row = &last_[static_cast<std::size_t>((r - 1) * kCols)];
    // Most keys change a row or two: the others are passed over with one comparison each.
    if (!whole && std::memcmp(&screen.at(r, 1), last_row, sizeof(Cell) * kCols) == 0) continue;
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      Cell& last = last_row[c - 1];
      if (!whole && cell == last) continue;
      move_to(r, c, out);
      // A run of cells in one colour needs its pen worked out once.
      if (!pen_cell || pen_cell->fg != cell.fg || pen_cell->bg != cell.bg || pen_cell->blink != cell.blink) {
        set_pen(pen_for(cell), out);
        pen_cell = &cell;
      }
      if (traits_.utf8) out += cp437_utf8(cell.ch);
      else out += ascii_stand_in(cell.ch);
      last = cell;
      // With autowrap off the cursor stays on column 80 after writing it.
      col_ = (c < kCols) ? c + 1 : 0;
    }
  }
  valid_ = true;

  const Cursor& cur = screen.cursor();
  if (cur.visible) {
    move_to(cur.row, std::min(cur.col, kCols), out);
    if (cursor_shape_ != cur.shape) {
      if (traits_.linux_console) out += cur.shape == CursorShape::Block ? "\x1b[?6c" : "\x1b[?2c";
      else out += cur.shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";  // blinking block / underline
      cursor_shape_ = cur.shape;
    }
    if (cursor_visible_ != true) out += "\x1b[?25h";
  } else if (cursor_visible_ != false) {
    out += "\x1b[?25l";
  }
  cursor_visible_ = cur.visible;
}

}  // namespace console
