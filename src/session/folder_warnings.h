// The two warnings about the working folder: full at 90 anagram files, or holding none.
#pragma once

#include "session/program.h"

namespace app {

void show_folder_full_warning(Program& p);
void show_no_files_warning(Program& p);

}  // namespace app
