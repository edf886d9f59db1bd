// Fuzzes the listing reader: any listing text onto the screen and back as the browser's grid,
// and listings the program makes from any file names, whose names must come back intact.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "anafile/listing.h"
#include "platform/folder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The browser's own screen: cleared, the cursor on row 1. Nothing when there is no name to pick.
std::optional<files::ListingGrid> read_grid(std::string_view text) {
  console::Screen s;
  s.clear_screen();
  std::optional<files::ListingGrid> grid = files::print_listing(text, s);
  if (grid && !grid->has_names()) return std::nullopt;
  return grid;
}

void check_grid(const files::ListingGrid& g) {
  const int rows = static_cast<int>(g.rows.size());
  require(rows >= 1 && rows <= files::kGridMaxNames / files::kGridColumns);
  for (const std::string& row : g.rows) require(row.size() == static_cast<std::size_t>(console::kCols));
  require(g.last_row >= 1 && g.last_row <= rows);
  require(g.last_column >= 1 && g.last_column <= files::kGridColumns);
  require(g.cell(rows + 1, 1) == " ");  // below the grid there is no name
  const std::string last = g.cell(g.last_row, g.last_column);
  require(!last.empty() && last[0] != ' ');
}

// Any text as a listing: the reader keeps to its grid.
void any_text(std::string_view text) {
  if (const std::optional<files::ListingGrid> grid = read_grid(text)) check_grid(*grid);
  (void)files::split_listing_line(std::string(text.substr(0, 200)));
}

// File names, one a line, as the folder might hold them: the listing the program writes for
// them reads back with every shown name in its cell, in order, in any letter case.
void names(std::string_view text, bool newest_first) {
  std::vector<platform::Folder::Entry> all;
  std::size_t at = 0;
  std::int64_t time = 0;
  while (at <= text.size() && all.size() < 200) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string name(text.substr(at, end - at));
    if (name.size() <= 16) {
      name += ".ana";
      all.push_back({name, (time * 7919) % 101, static_cast<std::int64_t>(name.size()), true});
    }
    ++time;
    at = end + 1;
  }
  const auto shown = files::listing_entries(all, newest_first);
  require(shown.size() <= static_cast<std::size_t>(files::kGridMaxNames));
  const std::optional<files::ListingGrid> grid = read_grid(files::listing_text(shown));
  require(grid.has_value() == !shown.empty());
  if (!grid) return;
  check_grid(*grid);
  std::size_t k = 0;
  for (int r = 1; r <= grid->last_row; ++r) {
    const int columns = r == grid->last_row ? grid->last_column : files::kGridColumns;
    for (int c = 1; c <= columns; ++c, ++k) {
      // The browser's pick: the first 12 characters of the cell, blanks dropped.
      std::string picked = grid->cell(r, c).substr(0, 12);
      std::erase(picked, ' ');
      require(k < shown.size());
      require(platform::fold_case(picked) == platform::fold_case(shown[k].name));
    }
  }
  require(k == shown.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: any_text(text); break;
    case 1: names(text, false); break;
    default: names(text, true); break;
  }
  return 0;
}
