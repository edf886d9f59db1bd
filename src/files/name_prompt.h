// The file-name prompt of every save and load, and the check of a file's base name.
#pragma once

#include <string_view>

#include "app/program.h"

namespace files {

// The 18 bytes a base name must not hold, in code page 437.
std::string_view BAD_NAME_CHARS();

// NAME_ERROR for a name: 0 valid, 1 longer than 8 characters, 2 a forbidden character.
int NAME_CHECK(std::string_view name);
inline void NAME_CHECK(app::State& st, std::string_view name) {
  st.NAME_ERROR = NAME_CHECK(name);
}

// "$" and "$$", the answers that open the file browser.
inline bool is_browse_answer(std::string_view answer) { return answer == "$" || answer == "$$"; }

// Where the answer is read: below the instructions, which end on row 10.
inline constexpr int kPromptRow = 12;

// Asks for a file name in SAVE_MODE; on return FILE_NAME holds the empty answer, "$", "$$", a
// valid base name, or (save mode with a full folder) whatever was typed.
void FILE_NAME_PROMPT(app::Program& p);

}  // namespace files
