// The print rules of the text console, cell by cell.
#include "console/screen.h"

#include <algorithm>

namespace console {

void Screen::reset() {
  fg_ = 7;
  bg_ = 0;
  blink_ = false;
  cells_.fill(Cell{});
  // Counted up, not zeroed, so a presenter that remembers older counts sees each row as changed.
  for (std::uint32_t& v : row_versions_) ++v;
  cursor_ = Cursor{};
  ++generation_;
}

void Screen::color(int fg, int bg) {
  // 20, for example, becomes colour 4 with blinking on; anything above 31 counts as 31.
  fg = std::clamp(fg, 0, 31);
  blink_ = fg >= 16;
  fg_ = static_cast<std::uint8_t>(fg & 15);
  bg_ = static_cast<std::uint8_t>(std::clamp(bg, 0, 15));
}

void Screen::locate(int row, int col) {
  cursor_.row = std::clamp(row, 1, kRows);
  cursor_.col = std::clamp(col, 1, kCols);
  ++generation_;
}

void Screen::cursor_shape(CursorShape shape) {
  cursor_.shape = shape;
  ++generation_;
}

void Screen::print(std::string_view text) {
  if (text.empty()) return;
  if (cursor_.col > 1 && cursor_.col + static_cast<int>(text.size()) - 1 > kCols) newline();
  // A row's worth at a time: what fits before column 80 is passed, the rest wraps.
  while (!text.empty()) {
    if (cursor_.col > kCols) newline();
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kCols - cursor_.col + 1));
    Cell* cell = &cells_[index(cursor_.row, cursor_.col)];
    // Cells handled as the four bytes they are. A row written over with what it already shows
    // keeps its version: screens redraw whole texts, and a presenter passes over those rows.
    const std::uint32_t pen = cell_bits(Cell{0, fg_, bg_, blink_});
    const std::uint32_t one_char = cell_bits(Cell{1, 0, 0, false});  // a character's place in the word
    std::uint32_t differ = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t c = pen | static_cast<std::uint8_t>(text[k]) * one_char;
      differ |= cell_bits(cell[k]) ^ c;
      cell[k] = cell_from_bits(c);
    }
    if (differ != 0) ++row_versions_[static_cast<std::size_t>(cursor_.row - 1)];
    cursor_.col += static_cast<int>(n);  // may stand at 81 until the next character or line end
    text.remove_prefix(n);
  }
  ++generation_;
}

void Screen::newline() {
  cursor_.col = 1;
  if (cursor_.row == kTextRows) {
    scroll_text_area();
  } else if (cursor_.row < kTextRows) {
    ++cursor_.row;
  }
  // Row 25 never scrolls: a line end there keeps the cursor on it.
  ++generation_;
}

void Screen::scroll_text_area() {
  // Rows 2-24 move up one; copying forwards is sound because the destination starts before the
  // source.
  std::copy(cells_.begin() + kCols, cells_.begin() + kTextRows * kCols, cells_.begin());
  std::fill(cells_.begin() + (kTextRows - 1) * kCols, cells_.begin() + kTextRows * kCols,
            Cell{' ', fg_, bg_, false});
  for (int r = 0; r < kTextRows; ++r) ++row_versions_[static_cast<std::size_t>(r)];
}

std::string Screen::number_text(long long n) {
  if (n < 0) return "-" + std::to_string(-n);
  return " " + std::to_string(n);
}

// Both rows count from 1 and are included; the blanks never blink, even when the current colour
// does.
void Screen::fill_rows(int first, int last) {
  std::fill(cells_.begin() + (first - 1) * kCols, cells_.begin() + last * kCols,
            Cell{' ', fg_, bg_, false});
  for (int r = first; r <= last; ++r) ++row_versions_[static_cast<std::size_t>(r - 1)];
  cursor_.row = 1;
  cursor_.col = 1;
  ++generation_;
}

void Screen::clear_screen() { fill_rows(1, kRows); }

void Screen::clear_text_area() { fill_rows(1, kTextRows); }

std::string Screen::row_text(int row) const {
  std::string out(kCols, ' ');
  for (int c = 1; c <= kCols; ++c) out[static_cast<std::size_t>(c - 1)] = static_cast<char>(read(row, c));
  return out;
}

}  // namespace console
