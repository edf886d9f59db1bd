// The anagram workbench: its ways in, the key loop, and how it ends.
#pragma once

#include <optional>
#include <string>

#include "app/program.h"

namespace workbench {

// The way in from every menu; reloads PHRASE from slot 0 unless it comes from the phrase menu,
// and drops a full list instead of entering.
app::Step WORKBENCH_ENTRY(app::Program& p, bool from_phrase_menu);
// A fresh (or resumed) anagram on PHRASE, then the redraw and the key loop.
app::Step WORKBENCH_START(app::Program& p);
// The full redraw that keeps the whole workbench state, then the key loop.
app::Step WORKBENCH_REDRAW(app::Program& p);
// ESC on the workbench once the unsaved-work warning (if any) is past: a program restart on an
// empty anagram, else the partial anagram on the completion screen.
app::Step WORKBENCH_ESCAPE(app::Program& p);
// The completion screen; hands over to the completion menu.
app::Step COMPLETION_SCREEN(app::Program& p);

// The two halves of a partial entry: the anagram so far and the unused letters.
struct PartialHalves {
  std::string anagram;
  std::string residue;
};
// Cuts a partial entry at its plus sign; nothing for a complete one.
std::optional<PartialHalves> split_partial(const std::string& entry);
// Cuts a partial entry into PARTIAL_ANAGRAM and PARTIAL_RESIDUE; a complete one sets nothing.
void SPLIT_PARTIAL_ENTRY(app::State& st, const std::string& entry);

}  // namespace workbench
