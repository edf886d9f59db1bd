// The file-name prompt of every save and load.
#pragma once

#include <string>
#include <string_view>

#include "session/program.h"
#include "anafile/name_check.h"

namespace files {

enum class PromptMode { Load, Save };

// Where the answer is read: below the instructions, which end on row 10.
inline constexpr int kPromptRow = 12;

// Asks for a file name. Returns the empty answer (cancel), "$" or "$$", a base name that passes
// the check, or, when saving into a full folder, whatever was typed.
std::string ask_file_name(app::Program& p, PromptMode mode);

}  // namespace files
