// The file browser: the anagram files in a grid, to load, delete or rename one.
#pragma once

#include <string>
#include <variant>

#include "session/program.h"
#include "files/name_prompt.h"

namespace files {

enum class BrowseOrder { ByName, NewestFirst };
// The order a browse answer asks for: "$" by name, "$$" newest first.
inline BrowseOrder browse_order(std::string_view answer) {
  return answer == "$$" ? BrowseOrder::NewestFirst : BrowseOrder::ByName;
}

struct Picked {
  std::string name;  // the file to load (only when loading), by its very name on disk
};
struct Closed {};         // ESC
struct FolderEmptied {};  // no anagram file is left in the folder
using BrowseResult = std::variant<Picked, Closed, FolderEmptied>;

// Browses until a file is picked for loading, ESC, or the folder has no file left. DEL and
// HOME delete and rename in place; F1 shows the browser's help page and browses again.
BrowseResult browse_files(app::Program& p, BrowseOrder order, PromptMode mode);

}  // namespace files
