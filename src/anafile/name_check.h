// The check of a file's base name as typed at a prompt.
#pragma once

#include <string_view>

namespace anafile {

// The 18 bytes a base name must not hold, in code page 437.
std::string_view bad_name_chars();

enum class NameProblem {
  None,
  TooLong,
  ForbiddenCharacter,
  Reserved,  // a name the system keeps for a device (Windows: CON, PRN, NUL, COM1, ...)
  Temporary, // begins as the program's temporary files do ("~tmp-"), which a clean-up removes
};
// A base name: at most 8 characters, none of the bad ones, not reserved by the system nor by
// the program's temporary files.
NameProblem check_name(std::string_view name);
// The message for a name that fails the check, as the prompts show it.
std::string_view name_problem_message(NameProblem problem);

}  // namespace anafile
