// The listing of the anagram files that the browser shows: written by the program as "dir.dir",
// printed on screen and read back from it as the browser's grid of names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "platform/folder.h"

namespace files {

inline constexpr const char* kListingFile = "dir.dir";
// The grid has 18 rows of five names above the browser's hints.
inline constexpr int kGridMaxNames = 90;
inline constexpr int kGridColumns = 5;
inline constexpr int kCellWidth = 16;

// A file the browser can show and hand back by name: a base name that the name check accepts,
// with no control character, and ".ana" in any letter case.
bool is_listable(const platform::Folder::Entry& e);

// The anagram files the browser can list, counted on disk now: the folder's true count, which
// other programs beside this one change at any moment.
int count_listable(const platform::Folder& folder);

// The listable files in the order asked for (by name without regard to case, or newest
// first), at most `most` of them (the grid's 90 unless asked otherwise).
std::vector<platform::Folder::Entry> listing_entries(std::vector<platform::Folder::Entry> all, bool newest_first,
                                                     std::size_t most = kGridMaxNames);

// The listing: lines without ".ANA" first, then the names in capitals, five to a line in fields
// of 15 columns, then a summary line holding "bytes". Lines end in CR LF.
std::string listing_text(const std::vector<platform::Folder::Entry>& entries);

// Every byte 1 becomes a blank.
std::string clean_listing_line(std::string line);
// A line of names made into cells of 16 characters: wide lines by their 15-column fields,
// others name by name.
std::string split_listing_line(const std::string& line);

// The browser's grid as read back from the screen: its rows of names, five cells of 16
// characters each, and where the last name stands.
struct ListingGrid {
  std::vector<std::string> rows;  // 80 characters each
  int last_row = 0;               // 0 when the first cell is empty: no name to pick
  int last_column = 1;
  bool has_names() const { return last_row >= 1; }
  // The cell's text, or a blank below the grid; rows and columns count from 1.
  std::string cell(int row, int column) const;
};

// Prints a listing's lines of names on the screen from row 2 (the cursor on row 1), with the
// summary beneath, and reads the grid back. Nothing when the listing holds no line of names.
std::optional<ListingGrid> print_listing(std::string_view text, console::Screen& s);

}  // namespace files
