// The phrase on screen: typed in, shown with its menu, and changed in the phrase editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/program.h"

namespace phrase {

// The new-phrase entry screen: reads a line and brings it to the normal form.
session::Step phrase_entry(session::Program& p);
// The phrase screen below whatever is on screen, with the length check and the phrase menu;
// resume is the partial entry its "Anagramma la frase" takes up.
session::Step phrase_screen(session::Program& p, const std::optional<anagram_list::PartialHalves>& resume);

// The phrase editor on rows 6 and 7. Returns the confirmed text with its runs of blanks merged,
// or nothing when the edit was cancelled; the screen is cleared on the way out either way.
std::optional<std::string> run_phrase_editor(session::Program& p, std::string_view phrase);

// The editor opened from a screen. A confirmed edit is a new phrase: the list and the file link
// go, and the phrase screen shows it once it is in normal form (an edit that keeps nothing
// restarts from the start); the step that follows is returned. Nothing when the edit was
// cancelled: the screen it was opened from takes over again.
std::optional<session::Step> edit_phrase(session::Program& p);

}  // namespace phrase
