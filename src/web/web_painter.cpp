// The page's painter: glyph bits to RGBA pixels, cell by changed cell, the VGA's colours and cursor.
#include "web/web_painter.h"

#include <algorithm>
#include <utility>

#include "console/palette.h"

namespace web {

namespace {

constexpr std::uint8_t kNoCursor = 0;
constexpr std::uint8_t kLowerHalf = 1;
constexpr std::uint8_t kWholeCell = 2;

}  // namespace

PagePainter::PagePainter(GlyphBitmaps glyphs) : glyphs_(std::move(glyphs)) {
  for (int ch = 0; ch < 256; ++ch) {
    bool blank = true;
    for (int y = 0; y < glyphs_.height && blank; ++y) {
      blank = glyphs_.rows[static_cast<std::size_t>(ch * glyphs_.height + y)] == 0;
    }
    blank_[static_cast<std::size_t>(ch)] = blank;
  }
  pixels_.assign(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4, 0);
}

PaintedArea PagePainter::paint(const console::Screen& screen, console::BlinkClock::Phase phase) {
  // The VGA draws the cursor over the cell in the cell's foreground colour; column 81, where the
  // cursor waits after column 80 was written, shows on column 80.
  const console::Cursor& cursor = screen.cursor();
  const bool cursor_shown = cursor.visible && phase.cursor_on;
  const int cursor_row = std::clamp(cursor.row, 1, console::kRows);
  const int cursor_col = std::clamp(cursor.col, 1, console::kCols);

  int top = console::kRows + 1, bottom = 0, left = console::kCols + 1, right = 0;
  int blinking = 0;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& cell = screen.at(row, col);
      Look look{cell.ch, static_cast<std::uint8_t>(cell.fg & 15), static_cast<std::uint8_t>(cell.bg & 15),
                false, kNoCursor};
      const bool shows = !blank_[cell.ch] && look.fg != look.bg;
      if (cell.blink && shows) ++blinking;
      look.glyph = shows && (phase.text_on || !cell.blink);
      if (cursor_shown && row == cursor_row && col == cursor_col) {
        look.cursor = cursor.shape == console::CursorShape::Block ? kWholeCell : kLowerHalf;
      }
      // Cells that show only their background look alike whatever the hidden character was.
      if (!look.glyph) look.ch = ' ';
      if (!look.glyph && look.cursor == kNoCursor) look.fg = look.bg;
      Look& was = painted_[static_cast<std::size_t>((row - 1) * console::kCols + (col - 1))];
      if (painted_valid_ && look == was) continue;
      paint_cell(row, col, look);
      was = look;
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, col);
      right = std::max(right, col);
    }
  }
  painted_valid_ = true;
  blinking_cells_ = blinking;
  if (bottom == 0) return {};
  const int cw = glyphs_.width, ch = glyphs_.height;
  return {(left - 1) * cw, (top - 1) * ch, (right - left + 1) * cw, (bottom - top + 1) * ch};
}

void PagePainter::paint_cell(int row, int col, const Look& look) {
  const console::Rgb fg = console::vga_color(look.fg);
  const console::Rgb bg = console::vga_color(look.bg);
  const int cw = glyphs_.width, ch = glyphs_.height;
  // The insert shape covers scan lines 4 to 7 of 8, the lower half; the swap shape the whole cell.
  const int cursor_from = look.cursor == kWholeCell ? 0 : look.cursor == kLowerHalf ? ch / 2 : ch;
  const std::size_t stride = static_cast<std::size_t>(width()) * 4;
  for (int y = 0; y < ch; ++y) {
    std::uint8_t* p = &pixels_[static_cast<std::size_t>((row - 1) * ch + y) * stride +
                               static_cast<std::size_t>((col - 1) * cw) * 4];
    const std::uint16_t bits = look.glyph ? glyphs_.rows[static_cast<std::size_t>(look.ch * ch + y)] : 0;
    for (int x = 0; x < cw; ++x, p += 4) {
      const console::Rgb& c = y >= cursor_from || ((bits >> x) & 1) ? fg : bg;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
}

}  // namespace web
