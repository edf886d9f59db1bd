// The listing the browser reads, made by the program itself: no command shell is started.
#include "anafile/listing.h"

#include <algorithm>

#include "anafile/ana_format.h"
#include "anafile/name_check.h"
#include "text/text.h"

namespace files {

namespace {

// Makes the listing of anagram files as text, and turns such text into a grid of names by way of
// the screen. listing_entries filters, sorts and cuts the entries and listing_text lays them out
// in rows; print_listing finds the first line of names, widens each line into cells, prints it and
// then reads the rows back from the screen. The grid therefore holds what is displayed, not what
// the text said.
bool holds(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

}  // namespace

bool is_listable(const platform::Folder::Entry& e) {
  // One to eight characters and the four of ".ana"; the lower bound also keeps size() - 4 from
  // wrapping below.
  if (!e.exact || e.name.size() < 5 || e.name.size() > 12) return false;
  const std::string_view base = std::string_view(e.name).substr(0, e.name.size() - 4);
  if (platform::fold_case(std::string_view(e.name).substr(base.size())) != ".ana") return false;
  for (char c : base) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
  }
  return check_name(base) == NameProblem::None;
}

int count_listable(const platform::Folder& folder) {
  const auto all = folder.anagram_files();
  return static_cast<int>(std::count_if(all.begin(), all.end(), is_listable));
}

std::vector<platform::Folder::Entry> listing_entries(std::vector<platform::Folder::Entry> all, bool newest_first,
                                                     std::size_t most) {
  std::erase_if(all, [](const platform::Folder::Entry& e) { return !is_listable(e); });
  auto by_name = [](const platform::Folder::Entry& a, const platform::Folder::Entry& b) {
    const std::string fa = platform::fold_case(a.name), fb = platform::fold_case(b.name);
    // Names that differ only in letter case fold alike, so their exact bytes decide and the order
    // does not depend on the order of the input.
    return fa != fb ? fa < fb : a.name < b.name;
  };
  if (newest_first) {
    std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
      return a.mtime_ns != b.mtime_ns ? a.mtime_ns > b.mtime_ns : by_name(a, b);
    });
  } else {
    std::sort(all.begin(), all.end(), by_name);
  }
  // Cut only after sorting, so newest first drops the oldest files and by name drops the last
  // names.
  if (all.size() > most) all.resize(most);
  return all;
}

std::string listing_text(const std::vector<platform::Folder::Entry>& entries) {
  std::string out = "\r\n Elenco dei files di anagrammi\r\n\r\n";
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string name = phrase::upper_case(entries[i].name);
    bytes += entries[i].size;
    const bool last_in_row = i % kGridColumns == kGridColumns - 1 || i + 1 == entries.size();
    // The last name of a row stays unpadded, so five names of 5 to 12 characters make a line of 65
    // to 72, and four make at most 57.
    if (!last_in_row) name.resize(15, ' ');
    out += name;
    if (last_in_row) out += "\r\n";
  }
  out += "            " + std::to_string(entries.size()) + " file        " + std::to_string(bytes) + " bytes\r\n";
  return out;
}

std::string clean_listing_line(std::string line) {
  std::replace(line.begin(), line.end(), '\x01', ' ');
  return line;
}

std::string split_listing_line(const std::string& line) {
  std::string out;
  if (line.size() > 60) {
    // The padding lets even a line of 61 characters fill its fifth field: 76 characters cover
    // columns 60 to 74. Five fields of 15 with a blank after each make 80.
    const std::string padded = line + std::string(15, ' ');
    for (std::size_t start : {0, 15, 30, 45, 60}) out += padded.substr(start, 15) + " ";
    return out;
  }
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    std::string name = line.substr(pos, end - pos);
    // Only ever widens: a name longer than a cell is kept whole and pushes the later ones to the
    // right.
    name.resize(std::max<std::size_t>(name.size(), kCellWidth), ' ');
    out += name;
    pos = end;
    while (pos < line.size() && line[pos] == ' ') ++pos;
  }
  return out;
}

std::string ListingGrid::cell(int row, int column) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return " ";
  const std::string& r = rows[static_cast<std::size_t>(row - 1)];
  // Column 3 starts at 32, for example.
  const auto start = static_cast<std::size_t>((column - 1) * kCellWidth);
  return start < r.size() ? r.substr(start, kCellWidth) : std::string();
}

std::optional<ListingGrid> print_listing(std::string_view text, console::Screen& s) {
  FieldReader in(text);
  std::string line;
  auto next = [&]() {
    if (in.at_end()) return false;
    line = in.read_field();
    return true;
  };
  // The lines before the first name: the heading, and a "*.ANA" pattern line whose next line
  // is passed over too.
  bool found = false;
  while (next()) {
    line = clean_listing_line(line);
    if (holds(phrase::upper_case(line), "*.ANA") && !next()) break;
    if (holds(phrase::upper_case(line), ".ANA")) {
      found = true;
      break;
    }
  }
  if (!found) return std::nullopt;

  s.newline();
  int printed = 0;
  bool summary = false;
  for (;;) {
    s.print_line(phrase::upper_case(split_listing_line(line)));
    ++printed;
    if (!next()) break;
    line = clean_listing_line(line);
    // Tested before the row limit below, so a summary that follows a full grid of 18 rows is still
    // printed.
    if (holds(line, "yte")) {
      summary = true;
      break;
    }
    if (printed == kGridMaxNames / kGridColumns) break;
  }
  if (summary) s.print_line(line);

  // The rows of names as the screen shows them, up to the summary or the row after the last.
  ListingGrid grid;
  for (int r = 1;; ++r) {
    std::string row;
    // Grid row 1 stands on screen row 2, because the newline above moved the cursor down before
    // the first print.
    for (int c = 1; c <= console::kCols; ++c) row += static_cast<char>(s.read(r + 1, c));
    if (holds(row, "yte") || r == printed + 1) break;
    grid.rows.push_back(std::move(row));
  }

  // The last name: the cell before the first empty one in reading order; the row after the
  // grid ends the scan at the latest.
  auto cell_empty = [&](int row, int column) {
    const std::string c = grid.cell(row, column);
    return c.empty() || c[0] == ' ';
  };
  const int rows = static_cast<int>(grid.rows.size());
  // One row past the grid is scanned, where cell gives a blank. Three full rows thus stop at row
  // 4, column 1, and the last name is row 3, column 5; an empty first cell gives last_row 0.
  for (int r = 1; r <= rows + 1; ++r) {
    for (int c = 1; c <= kGridColumns; ++c) {
      if (!cell_empty(r, c)) continue;
      grid.last_row = c > 1 ? r : r - 1;
      grid.last_column = c > 1 ? c - 1 : kGridColumns;
      return grid;
    }
  }
  return grid;
}

}  // namespace files
