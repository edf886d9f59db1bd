// The listing of the anagram files that the browser shows: written by the program as "dir.dir".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "platform/folder.h"

namespace files {

inline constexpr const char* LISTING_FILE = "dir.dir";
// The grid has 18 rows of five names above the browser's hints.
inline constexpr int kGridMaxNames = 90;

// A file the browser can show and hand back by name: a base name that NAME_CHECK accepts, with
// no control character, and ".ana" in any letter case.
bool is_listable(const platform::Folder::Entry& e);

// The listable files in the order asked for ("$" by name without regard to case, "$$" newest
// first), at most kGridMaxNames of them.
std::vector<platform::Folder::Entry> listing_entries(std::vector<platform::Folder::Entry> all,
                                                     bool newest_first);

// The listing: lines without ".ANA" first, then the names in capitals, five to a line in fields
// of 15 columns, then a summary line holding "bytes". Lines end in CR LF.
std::string listing_text(const std::vector<platform::Folder::Entry>& entries);

// Every byte 1 becomes a blank.
std::string LISTING_LINE_CLEAN(std::string line);
// A line of names made into cells of 16 characters (see the browser).
std::string LISTING_LINE_SPLIT(const std::string& line);

// The browser's grid as read back from the screen: row r of names in DIR_ENTRIES[r], five
// cells of 16 characters each, and a blank slot after the last row.
struct ListingGrid {
  std::array<std::string, 21> DIR_ENTRIES{};
  int used_rows = 0;  // the blank slot's index
  int GRID_LAST_ROW = 0;
  int GRID_LAST_COLUMN = 1;
};

// Reads a listing's text: prints its lines of names on s from row 2 (the cursor on row 1)
// with the summary beneath, and reads the grid back from the screen. False when the listing
// holds no name.
bool LISTING_READ_GRID(std::string_view text, console::Screen& s, ListingGrid& grid);

}  // namespace files
