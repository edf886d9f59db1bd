// The list on screen: adding the anagram just finished, the capacity warnings, the list viewer
// and the text export.
#pragma once

#include <optional>
#include <string>

#include "session/program.h"
#include "anagram_list/anagram_list.h"

namespace list {

// Adds the anagram just finished (its entry) to the list and says so.
void add_to_list(session::Program& p, std::string entry);

// The warnings drawn above the menu that follows a list of 100 entries: A with no file tied,
// B when the tied file is full too, C for a full file just loaded.
void show_capacity_warning_a(session::Program& p);
void show_capacity_warning_b(session::Program& p);
void show_capacity_warning_c(session::Program& p);

// Pages through the list; DEL deletes (and rewrites a tied file). Returns the halves of the
// partial entry picked with ENTER, to be taken up on the workbench.
std::optional<anagram_list::PartialHalves> view_list(session::Program& p);

// Writes the phrase and the list to HHMMSS.txt and tells the user its name.
void export_list(session::Program& p);

}  // namespace list
