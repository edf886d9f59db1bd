// Fuzzes the listing reader: any listing text onto the screen and back as the browser's grid,
// and listings the program makes from any file names, whose names must come back intact.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/screen.h"
#include "files/listing.h"
#include "platform/folder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::string cell(const files::ListingGrid& g, int row, int column) {
  return app::MID(g.DIR_ENTRIES[static_cast<std::size_t>(row)], (column - 1) * 16 + 1, 16);
}

// The browser's own screen: cleared, the cursor on row 1.
bool read_grid(std::string_view text, files::ListingGrid& grid) {
  console::Screen s;
  s.clear_screen();
  return files::LISTING_READ_GRID(text, s, grid);
}

void check_grid(const files::ListingGrid& g, bool found) {
  if (!found) return;
  require(g.used_rows >= 2 && g.used_rows <= files::kGridMaxNames / 5 + 1);
  require(g.GRID_LAST_ROW >= 1 && g.GRID_LAST_ROW < g.used_rows);
  require(g.GRID_LAST_COLUMN >= 1 && g.GRID_LAST_COLUMN <= 5);
  require(g.DIR_ENTRIES[static_cast<std::size_t>(g.used_rows)] == " ");
  const std::string last = cell(g, g.GRID_LAST_ROW, g.GRID_LAST_COLUMN);
  require(!last.empty() && last[0] != ' ');
}

// Any text as a listing: the reader keeps to its grid.
void any_text(std::string_view text) {
  files::ListingGrid grid;
  const bool found = read_grid(text, grid);
  check_grid(grid, found);
  (void)files::LISTING_LINE_SPLIT(std::string(text.substr(0, 200)));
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
  files::ListingGrid grid;
  const bool found = read_grid(files::listing_text(shown), grid);
  require(found == !shown.empty());
  check_grid(grid, found);
  if (!found) return;
  std::size_t k = 0;
  for (int r = 1; r <= grid.GRID_LAST_ROW; ++r) {
    const int columns = r == grid.GRID_LAST_ROW ? grid.GRID_LAST_COLUMN : 5;
    for (int c = 1; c <= columns; ++c, ++k) {
      // The browser's pick: the first 12 characters of the cell, blanks dropped.
      std::string picked = app::LEFT(cell(grid, r, c), 12);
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
