// The anagram workbench on screen: its ways in and the key loop, which ends in the completion
// screen, the phrase screen, the phrase editor or a restart.
#pragma once

#include "session/program.h"

namespace workbench {

// The way in from the menus: from the phrase menu on the phrase as it stands, or on the phrase
// of the list. A full list is dropped instead of entering.
app::Step enter_workbench(app::Program& p, bool from_phrase_menu);
// A fresh anagram on the phrase (or the partial entry waiting to be taken up), then the keys.
app::Step run_workbench(app::Program& p);

}  // namespace workbench
