// The two folder warnings, shown at start and by the save routines.
#pragma once

#include "app/program.h"

namespace app {

void FOLDER_FULL_WARNING(Program& p);
void NO_FILES_WARNING(Program& p);
// NO_FILES and FOLDER_FULL from FILE_COUNT.
void SET_FOLDER_FLAGS(State& st);

}  // namespace app
