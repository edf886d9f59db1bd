// The anagram as an entry of the list: SPACE_MARKs and blanks, and the partial form.
#pragma once

#include "app/state.h"

namespace workbench {

// Every SPACE_MARK of CURRENT_ANAGRAM becomes a blank; the blanks at the end go.
void MARKS_TO_BLANKS(app::State& st);
// Every blank of CURRENT_ANAGRAM becomes a SPACE_MARK.
void BLANKS_TO_MARKS(app::State& st);
// Ends the anagram early: PARTIAL_FLAG = 1, PARTIAL_ANAGRAM and PARTIAL_RESIDUE filled.
void MAKE_PARTIAL(app::State& st);
// Takes up the partial anagram in PARTIAL_ANAGRAM and PARTIAL_RESIDUE again.
void RESUME_PARTIAL(app::State& st);

}  // namespace workbench
