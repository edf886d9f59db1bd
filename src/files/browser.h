// The file browser: the anagram files in a grid, to load, delete or rename one.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "console/keys.h"
#include "session/program.h"
#include "session/screen_runner.h"
#include "files/name_prompt.h"

namespace files {

// The browser as data: the names in the grid, five to a row in reading order, and the selected
// cell. Rows and columns count from 1.
struct Browser {
  PromptMode mode = PromptMode::Load;
  std::vector<std::string> names;  // the very names on disk, at most the grid's 90
  int row = 1;
  int column = 1;
  int previous_row = 1;  // the row the selection left, drawn again without it

  static Browser of(PromptMode mode, std::vector<std::string> names);
  int last_row() const;     // 0 when there is no name
  int last_column() const;  // of the last row
  // The name in the selected cell.
  const std::string& selected() const;
  // The cell's text as the grid shows it: the name in capitals, in 16 columns.
  std::string cell(int row, int column) const;
  // A row of the grid, 80 columns.
  std::string row_text(int row) const;
};

// Why the grid's keys stop: ENTER on a name, when loading; DEL on the selected file, once
// confirmed; HOME to rename it; the help page (F1) seen, after which the files are listed again;
// ESC.
enum class BrowseEnd { Load, Delete, Rename, Relist, Closed };
using BrowseOutcome = session::Outcome<BrowseEnd>;
using BrowseKeys = std::span<const session::KeyRow<Browser, BrowseEnd>>;
BrowseKeys browse_keys();

// One key in the browser: Redraw when the selection moved, whose row and the row it left are
// drawn again. Left and right go round the row, and the last row ends at the last name; up and
// down stop at the first and last rows.
BrowseOutcome handle_key(Browser& b, console::Key key);

struct Picked {
  std::string name;  // the file to load (only when loading), by its very name on disk
};
struct Closed {};         // ESC
struct FolderEmptied {};  // no anagram file is left in the folder
using BrowseResult = std::variant<Picked, Closed, FolderEmptied>;

// Browses until a file is picked for loading, ESC, or the folder has no file left. DEL and
// HOME delete and rename in place; F1 shows the browser's help page and browses again. Its
// screen and messages are blanked in the width of the screen it is opened from.
BrowseResult browse_files(session::Program& p, BrowseOrder order, PromptMode mode,
                          frame::RowWidth width = frame::RowWidth::Full);

}  // namespace files
