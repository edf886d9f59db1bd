// The anagram workbench on screen: its ways in and the key loop, which ends in the completion
// screen, the phrase screen, the phrase editor or a restart.
#pragma once

#include "session/program.h"

namespace workbench {

// The way in: from a menu, a full list is dropped and the phrase screen shown instead; then a
// fresh anagram on the phrase, or the partial entry the step carries, and the keys.
app::Step enter_workbench(app::Program& p, const app::step::Workbench& way);

}  // namespace workbench
