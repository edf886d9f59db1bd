// Where the 80x25 cells go in the window: the cell size for a font and a window, the grid centred,
// and the rectangles of a cell and of the cursor.
#pragma once

#include "console/screen.h"

namespace window {

// A font's cell as it was designed. A bitmap design (a font drawn on a pixel grid, such as the VGA
// font) is only ever scaled by whole factors while it can be, so that its pixels stay square and
// even; an outline font is rendered afresh at any size, and only its proportions count.
struct FontDesign {
  int width = 9;
  int height = 16;
  bool bitmap = true;
  friend bool operator==(const FontDesign&, const FontDesign&) = default;
};

struct CellSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Cells side by side on one row: columns first to last, rows and columns from 1.
struct CellRun {
  int row = 1;
  int first = 1;
  int last = 1;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The height the window's cells are meant to have, in the window's own units.
inline constexpr int kPreferredCellHeight = 37;

// How much larger than a bitmap design's largest whole factor a smooth scale must be to be taken
// in its place.
inline constexpr int kWholeScaleSlackPercent = 4;

// The largest cell whose 80x25 grid fits in width x height, in the font's proportions; for a
// bitmap design, its largest whole multiple instead where that is within kWholeScaleSlackPercent.
CellSize fit_cell(const FontDesign& font, int width, int height);

// The cell the window opens with, in window units: kPreferredCellHeight high (for a bitmap design,
// the whole multiple of its height nearest to it), or smaller when the grid would not fit in
// the room the screen has.
CellSize opening_cell(const FontDesign& font, int room_width, int room_height);

// True when the font's own pixels map to whole blocks of screen pixels at this cell size.
bool whole_scale(const FontDesign& font, CellSize cell);

// The cell the grid is painted at before it goes on the window: the cell itself, or for a bitmap
// design at no whole factor, the next whole factor up, which the copy to the window shrinks. A
// shrink from there mixes colours only in the screen pixels that lie across two font pixels; a
// stretch of the design itself would smear every edge.
CellSize painted_cell(const FontDesign& font, CellSize cell);

// The grid in a drawable area: the cell size and the top left corner of the centred grid.
struct GridLayout {
  CellSize cell;
  int origin_x = 0;
  int origin_y = 0;

  int width() const { return cell.width * console::kCols; }
  int height() const { return cell.height * console::kRows; }
  // A cell (rows and columns from 1) in the grid's own pixels, from its top left corner.
  PixelRect cell_rect(int row, int col) const {
    return {(col - 1) * cell.width, (row - 1) * cell.height, cell.width, cell.height};
  }
  // A run of cells in the grid's own pixels.
  PixelRect run_rect(const CellRun& run) const {
    return {(run.first - 1) * cell.width, (run.row - 1) * cell.height, (run.last - run.first + 1) * cell.width,
            cell.height};
  }
  // The cursor on a cell: the lower half for the insert shape, the whole cell for the block.
  PixelRect cursor_rect(int row, int col, console::CursorShape shape) const;
  friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

GridLayout fit_layout(const FontDesign& font, int drawable_width, int drawable_height);

}  // namespace window
