// The residue tools: shuffle, sort, and the vowel and consonant rows.
#pragma once

#include "app/state.h"
#include "platform/random.h"

namespace workbench {

// RESIDUE_VOWELS and RESIDUE_CONSONANTS from the residue without blanks, in its order.
void SPLIT_RESIDUE(app::State& st);
// The letters of COMPACT_RESIDUE in a random order, into RESIDUE; COMPACT runs first.
void SHUFFLE_RESIDUE(app::State& st, platform::Random& rnd);
// The letters of COMPACT_RESIDUE in alphabetical order, into RESIDUE; COMPACT runs first.
void SORT_RESIDUE(app::State& st);

}  // namespace workbench
