// The keys that leave the workbench: ENTER, CTRL+ENTER and ESC.
#pragma once

#include "app/program.h"

namespace workbench {

// Starts over on the same phrase: the phrase screen with no file tied, else a fresh workbench.
app::Step ENTER_KEY(app::Program& p);
// The phrase editor, after the unsaved-work warning when no file is tied.
app::Step CTRL_ENTER_KEY(app::Program& p);
// The partial anagram or the program restart, after the unsaved-work warning when no file is tied.
app::Step ESC_KEY(app::Program& p);

}  // namespace workbench
