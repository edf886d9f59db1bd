// Cell sizes for a font and a window, and the grid centred in it.
#include "window/window_layout.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

// The width that keeps the font's proportions at a cell height.
int width_for(const FontDesign& font, int height) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * font.width / font.height)));
}

// The largest cell of the font's proportions (not whole multiples) that fits.
CellSize fit_proportional(const FontDesign& font, int width, int height) {
  int h = std::max(1, height / console::kRows);
  while (h > 1 && width_for(font, h) * console::kCols > width) --h;
  return {width_for(font, h), h};
}

}  // namespace

CellSize fit_cell(const FontDesign& font, int width, int height) {
  const CellSize largest = fit_proportional(font, width, height);
  if (font.bitmap) {
    // The largest whole factor that fits keeps the design's pixels square and even; it is taken
    // while it fills the window within a few per cent of what a smooth scale would, and a smooth
    // scale is never smaller than it.
    const int k = std::min(width / (console::kCols * font.width), height / (console::kRows * font.height));
    if (k >= 1 && largest.height * 100 <= k * font.height * (100 + kWholeScaleSlackPercent)) {
      return {k * font.width, k * font.height};
    }
  }
  return largest;
}

CellSize opening_cell(const FontDesign& font, int room_width, int room_height) {
  CellSize wanted{width_for(font, kPreferredCellHeight), kPreferredCellHeight};
  if (font.bitmap) {
    // Nearest whole multiple, a tie going to the smaller: 32 for the VGA font's 16.
    const int k = std::max(1, (2 * kPreferredCellHeight + font.height - 1) / (2 * font.height));
    wanted = {k * font.width, k * font.height};
  }
  // The window is made to the grid's size: a bitmap design opens at a whole multiple while one
  // fits the screen, its pixels square and even.
  CellSize room = fit_proportional(font, room_width, room_height);
  if (font.bitmap) {
    const int k =
        std::min(room_width / (console::kCols * font.width), room_height / (console::kRows * font.height));
    if (k >= 1) room = {k * font.width, k * font.height};
  }
  return room.height < wanted.height ? room : wanted;
}

bool whole_scale(const FontDesign& font, CellSize cell) {
  return font.bitmap && cell.width % font.width == 0 && cell.height % font.height == 0 &&
         cell.width / font.width == cell.height / font.height;
}

CellSize painted_cell(const FontDesign& font, CellSize cell) {
  if (!font.bitmap || whole_scale(font, cell)) return cell;
  const int k = std::max({1, (cell.width + font.width - 1) / font.width, (cell.height + font.height - 1) / font.height});
  return {k * font.width, k * font.height};
}

PixelRect GridLayout::cursor_rect(int row, int col, console::CursorShape shape) const {
  PixelRect r = cell_rect(row, col);
  if (shape == console::CursorShape::Underline) {
    // Scan lines 4 to 7 of 8, as the program sets them for insert/delete.
    const int top = r.h / 2;
    r.y += top;
    r.h -= top;
  }
  return r;
}

GridLayout fit_layout(const FontDesign& font, int drawable_width, int drawable_height) {
  GridLayout g;
  g.cell = fit_cell(font, drawable_width, drawable_height);
  g.origin_x = std::max(0, (drawable_width - g.width()) / 2);
  g.origin_y = std::max(0, (drawable_height - g.height()) / 2);
  return g;
}

}  // namespace window
