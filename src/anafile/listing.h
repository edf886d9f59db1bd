// The anagram files the browser shows, and their listing, which the program writes as "dir.dir"
// for the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace anafile {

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

}  // namespace anafile
