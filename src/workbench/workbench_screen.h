// What the workbench draws: the residue rows, the anagram rows, the phrase row and the key help.
#pragma once

#include "app/program.h"

namespace workbench {

// Rows 3 and 4: the residue plain, or its vowels and consonants; light green right after a sort.
void SHOW_RESIDUE(app::Program& p);
// Rows 10 to 24: the keys of the current mode.
void SHOW_KEY_HELP(app::Program& p);
// Row 1: the phrase while SHOW_PHRASE is on, else rows 1 and 2 blanked.
void SHOW_PHRASE_ROW(app::Program& p);
// Rows 6 and 7: the anagram with the gap of insert/delete mode; sets CURSOR_ROW and CURSOR_COLUMN.
void SHOW_ANAGRAM_ROW(app::Program& p);

// The residue side of a letter key or a deletion, with the residue drawn again when it changed.
void UPDATE_RESIDUE(app::Program& p);
// DELETE and BACKSPACE once CUT_BEFORE, CUT_AFTER and DELETE_KIND are set.
void DELETE_CHAR(app::Program& p);

}  // namespace workbench
