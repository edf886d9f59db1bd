// The edit operations of the workbench on the shared state alone: placing and deleting
// characters, moving letters between anagram and residue, the cursor, the mode switch and moves.
#pragma once

#include <string>
#include <string_view>

#include "app/state.h"
#include "console/keys.h"

namespace workbench {

// ANAGRAM_LETTERS = the characters of CURRENT_ANAGRAM that are not SPACE_MARK.
void COUNT_LETTERS(app::State& st);
// COMPACT_RESIDUE = RESIDUE without blanks, COMPACT_COUNT its length; RESIDUE is kept.
void COMPACT(app::State& st);

// The one edit of CURRENT_ANAGRAM: inserts, replaces or (c empty) deletes, by INSERT_MODE,
// CUT_BEFORE, CUT_AFTER and DELETE_KIND. Sets RELEASED_CHAR to the character that leaves.
void PLACE_CHAR(app::State& st, const std::string& c);
// The residue side of a letter key or a deletion: blanks the slot at RESIDUE_HIT for a letter
// key and puts RELEASED_CHAR back. Returns whether the residue row needs drawing again.
bool take_and_release(app::State& st);
// Puts one letter back: appended and compacted in a rearranged residue, else into the
// leftmost empty slot that the phrase holds for it.
void RELEASE_LETTER(app::State& st, const std::string& x);
// Merges runs of SPACE_MARKs and drops a leading one; TIDY_RESULT 1 after a merge, 2 after a drop.
void TIDY_ANAGRAM(app::State& st);

// The space bar: a SPACE_MARK at the insertion point, refused silently at the start, in
// swap/move mode and just before a SPACE_MARK.
void INSERT_BLANK(app::State& st);

// KeyName::Right, KeyName::Left, KeyName::Home and KeyName::End in either mode.
void MOVE_CURSOR(app::State& st, console::Key key);
// KeyName::Insert on a non-empty anagram: the other mode, the cursor mapped onto it.
void SWITCH_MODE(app::State& st);
// CTRL+LEFT and CTRL+RIGHT in swap/move mode: drag the pointed character.
void MOVE_LEFT(app::State& st);
void MOVE_RIGHT(app::State& st);

// Keeps CURSOR_POS inside the anagram after a merge of SPACE_MARKs has shortened it: at most
// ANAGRAM_LENGTH in insert/delete mode, ANAGRAM_LENGTH - 1 in swap/move mode.
void HOLD_CURSOR(app::State& st);

}  // namespace workbench
