// The listing the browser reads, made by the program itself: no command shell is started.
#include "files/listing.h"

#include <algorithm>

#include "app/program.h"
#include "files/ana_format.h"
#include "files/name_prompt.h"

namespace files {

bool is_listable(const platform::Folder::Entry& e) {
  // Five to twelve characters means a base of one to eight plus the four of ".ana". The lower
  // bound also keeps the subtraction of 4 below from wrapping.
  if (!e.exact || e.name.size() < 5 || e.name.size() > 12) return false;
  const std::string_view base = std::string_view(e.name).substr(0, e.name.size() - 4);
  if (platform::fold_case(std::string_view(e.name).substr(base.size())) != ".ana") return false;
  for (char c : base) {
    // Where char is signed, bytes from 128 up are negative and would fail the test against 32, so
    // accented letters would be refused as control characters.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
  }
  return NAME_CHECK(base) == 0;
}

std::vector<platform::Folder::Entry> listing_entries(std::vector<platform::Folder::Entry> all,
                                                     bool newest_first) {
  // Filtering comes before the cut to kGridMaxNames, so files that cannot be shown take no place
  // in the grid.
  std::erase_if(all, [](const platform::Folder::Entry& e) { return !is_listable(e); });
  auto by_name = [](const platform::Folder::Entry& a, const platform::Folder::Entry& b) {
    const std::string fa = platform::fold_case(a.name), fb = platform::fold_case(b.name);
    // Names that differ in case alone fall back to their raw bytes, so "A.ana" comes before
    // "a.ana" whatever order the folder gave them in.
    return fa != fb ? fa < fb : a.name < b.name;
  };
  if (newest_first) {
    std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
      return a.mtime_ns != b.mtime_ns ? a.mtime_ns > b.mtime_ns : by_name(a, b);
    });
  } else {
    std::sort(all.begin(), all.end(), by_name);
  }
  // The cut follows the sort, so what falls off is the tail of the chosen order: the oldest files
  // when newest_first, otherwise the last names.
  if (all.size() > static_cast<std::size_t>(kGridMaxNames)) all.resize(kGridMaxNames);
  return all;
}

std::string listing_text(const std::vector<platform::Folder::Entry>& entries) {
  std::string out = "\r\n Elenco dei files di anagrammi\r\n\r\n";
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string name = app::UCASE(entries[i].name);
    bytes += entries[i].size;
    const bool last_in_row = i % 5 == 4 || i + 1 == entries.size();
    // The last name of a row stays unpadded. Five names make at least 4 * 15 + 5 = 65 characters
    // and four at most 3 * 15 + 12 = 57, which is how LISTING_LINE_SPLIT tells a full row by its
    // 60 limit.
    if (!last_in_row) name.resize(15, ' ');
    out += name;
    if (last_in_row) out += "\r\n";
  }
  // The lower-case "yte" in this line ends the names for LISTING_READ_GRID. Names are written in
  // capitals, so they cannot be taken for it.
  out += "            " + std::to_string(entries.size()) + " file        " + std::to_string(bytes) +
         " bytes\r\n";
  return out;
}

std::string LISTING_LINE_CLEAN(std::string line) {
  std::replace(line.begin(), line.end(), '\x01', ' ');
  return line;
}

std::string LISTING_LINE_SPLIT(const std::string& line) {
  std::string out;
  if (line.size() > 60) {
    // The padding lets the fifth field, columns 61 to 75, be cut at full width even when its name
    // is short. Five fields of 15 plus a blank each give 80 characters.
    const std::string padded = line + std::string(15, ' ');
    for (long start : {1, 16, 31, 46, 61}) out += app::MID(padded, start, 15) + " ";
    return out;
  }
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    std::string name = line.substr(pos, end - pos);
    // A name longer than 16 keeps its length and pushes the later cells to the right.
    name.resize(std::max<std::size_t>(name.size(), 16), ' ');
    out += name;
    pos = end;
    while (pos < line.size() && line[pos] == ' ') ++pos;
  }
  return out;
}

bool LISTING_READ_GRID(std::string_view text, console::Screen& s, ListingGrid& grid) {
  FieldReader in(text);
  std::string line;
  auto next = [&]() {
    if (in.at_end()) return false;
    line = in.read_field();
    return true;
  };
  bool found = false;
  while (next()) {
    line = LISTING_LINE_CLEAN(line);
    // A line with the "*.ANA" pattern is not a name, so the line after it is tested instead.
    if (app::INSTR(app::UCASE(line), "*.ANA") > 0 && !next()) break;
    if (app::INSTR(app::UCASE(line), ".ANA") > 0) {
      found = true;
      break;
    }
  }
  if (!found) return false;

  s.newline();
  int rows = 0;
  bool summary = false;
  for (;;) {
    s.print_line(app::UCASE(LISTING_LINE_SPLIT(line)));
    ++rows;
    if (!next()) break;
    line = LISTING_LINE_CLEAN(line);
    if (app::INSTR(line, "yte") > 0) {
      summary = true;
      break;
    }
    // Tested after the next line has been read, so a summary following the 18th row (90 / 5) is
    // still recognised.
    if (rows == kGridMaxNames / 5) break;
  }
  if (summary) s.print_line(line);

  int r = 1;
  for (;; ++r) {
    std::string& slot = grid.DIR_ENTRIES[static_cast<std::size_t>(r)];
    slot.clear();
    // Names start on screen row 2, hence r + 1. The loop ends at the summary or one row past the
    // names, so r is at most 19 and fits the 21 slots.
    for (int c = 1; c <= console::kCols; ++c) slot += static_cast<char>(s.read(r + 1, c));
    if (app::INSTR(slot, "yte") > 0 || r == rows + 1) break;
  }
  grid.DIR_ENTRIES[static_cast<std::size_t>(r)] = " ";
  grid.used_rows = r;

  // The last name: the cell before the first empty one in reading order; the blank slot ends
  // the scan at the latest.
  auto cell_empty = [&](int row, int column) {
    const std::string c = app::MID(grid.DIR_ENTRIES[static_cast<std::size_t>(row)], (column - 1) * 16 + 1, 16);
    return c.empty() || c[0] == ' ';
  };
  grid.GRID_LAST_ROW = 0;
  grid.GRID_LAST_COLUMN = 1;
  for (int sr = 1; sr <= r; ++sr) {
    for (int c = 1; c <= 5; ++c) {
      if (!cell_empty(sr, c)) continue;
      // An empty first cell means the row above was full. Seven names stop at row 2, cell 3 and
      // give row 2, column 2; five stop at row 2, cell 1 and give row 1, column 5.
      grid.GRID_LAST_ROW = c > 1 ? sr : sr - 1;
      grid.GRID_LAST_COLUMN = c > 1 ? c - 1 : 5;
      // Row 0 results when the very first cell is empty, and is reported as no name.
      return grid.GRID_LAST_ROW >= 1;
    }
  }
  return false;
}

}  // namespace files
