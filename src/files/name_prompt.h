// The file-name prompt of every save and load.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "session/program.h"
#include "anafile/name_check.h"

namespace files {

enum class PromptMode { Load, Save };
enum class BrowseOrder { ByName, NewestFirst };

// Where the answer is read: below the instructions, which end on row 10.
inline constexpr int kPromptRow = 12;

// What the prompt comes to.
struct Cancelled {};  // an empty answer
struct Browse {       // "$" for the browser by name, "$$" newest first
  BrowseOrder order;
};
struct Name {  // a base name the check accepts, without ".ana"
  std::string base;
};
using PromptResult = std::variant<Cancelled, Browse, Name>;

// What the prompt knows of the folder when it asks.
struct NamePrompt {
  PromptMode mode;
  bool folder_empty = false;
  bool folder_full = false;
};

// Answers the prompt does not take, and asks again for.
struct NoFilesToBrowse {};  // "$" or "$$" with no file to show: the no-files warning
struct NoRoom {};           // a name to save under in a full folder: the whole prompt again
struct BadName {            // the name check's message on row 15
  anafile::NameProblem problem;
};
using AnswerEffect = std::variant<Cancelled, Browse, Name, NoFilesToBrowse, NoRoom, BadName>;

// One answer typed at the prompt (a whole line, as the console's line input reads it).
AnswerEffect handle_answer(const NamePrompt& prompt, std::string_view answer);

// Asks for a file name until an answer is taken; its rows are blanked in the width of the screen
// it is asked from.
PromptResult ask_file_name(session::Program& p, PromptMode mode,
                           frame::RowWidth width = frame::RowWidth::Full);

}  // namespace files
