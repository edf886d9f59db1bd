// The file browser: the anagram files in a grid, to load, delete or rename one.
#pragma once

#include "app/program.h"

namespace files {

// Entered with FILE_NAME "$" (by name) or "$$" (newest first) and SAVE_MODE set. Returns with
// F1_PRESSED 1 (show the help page and browse again), NO_FILES 1 (no file left), LAST_KEY ESC,
// or LAST_KEY ENTER in load mode with FILE_NAME the picked name in lower case.
void FILE_BROWSER(app::Program& p);

}  // namespace files
