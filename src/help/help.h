// HELP: one of the thirteen help pages, full screen, until a key is pressed.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace help {

// The colours of a piece of help text: T title (1 on 15), B body (0 on 15), H highlight (4 on 15).
enum class Ink { T, B, H };

struct Piece {
  Ink ink = Ink::B;
  std::string_view text;  // code page 437; empty for an unused slot
};

inline constexpr std::size_t kMaxPieces = 5;

// One screen row of help text: its pieces follow each other from column 1.
struct Row {
  int row;                               // as numbered where the row is written
  std::array<Piece, kMaxPieces> pieces;  // the unused slots at the end are empty
};

// Consecutive rows written once and placed on one page or more.
struct Block {
  std::span<const Row> rows;
  int shift = 0;  // shown this many rows lower than numbered (negative: higher)
};

inline constexpr std::size_t kMaxBlocks = 6;

struct Page {
  std::array<Block, kMaxBlocks> blocks;  // in order of row; the unused ones at the end are empty
  bool ends_without_line_end;            // the last row is printed without a line end
};

// A row as it lands on screen.
struct PlacedRow {
  int row;                        // 1-24
  std::span<const Piece> pieces;  // the used pieces only
};

// The page with this number, or nullptr outside 1-13.
const Page* help_page(int number);

// The rows of a page, top to bottom, at their rows on screen.
std::vector<PlacedRow> placed_rows(const Page& page);

// Shows the page, waits for one key (consumed whole, not interpreted) and leaves 15 on 0.
void HELP(console::Console& con, int page);

}  // namespace help
