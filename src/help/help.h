// HELP: one of the thirteen help pages, full screen, until a key is pressed.
#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

namespace help {

// The colours of a piece of help text: T title (1 on 15), B body (0 on 15), H highlight (4 on 15).
enum class Ink { T, B, H };

struct Piece {
  Ink ink;
  std::string_view text;  // code page 437
};

struct Row {
  int row;                       // 1-24
  std::span<const Piece> pieces;
};

struct Page {
  std::span<const Row> rows;  // in order of row
  bool ends_without_line_end;  // the last row is printed without a line end
};

// The page with this number, or nullptr outside 1-13.
const Page* help_page(int number);

// Shows the page, waits for one key (consumed whole, not interpreted) and leaves 15 on 0.
void HELP(console::Console& con, int page);

}  // namespace help
