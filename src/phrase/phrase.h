// The phrase: its normal form, the entry screen, the phrase screen and the phrase editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"

namespace phrase {

// Removes every blank from text (which is changed too) and returns the result.
std::string STRIN(std::string& text);

// Merges every run of two or more separators in text into one; sets tidy_result = 1 each time
// a character is deleted.
void COLLAPSE_RUNS(std::string& text, char separator, int& tidy_result);

// The new-phrase entry screen: reads a line and normalises it.
app::Step PHRASE_ENTRY(app::Program& p);
// The phrase screen below whatever is on screen, with the length check and the phrase menu.
app::Step PHRASE_SCREEN(app::Program& p);
// An edited phrase (in PHRASE) through the normal form from the trim step, then the phrase screen.
app::Step RENORMALISE(app::Program& p);
// The phrase editor; leaves to the step EDIT_RETURN names.
app::Step PHRASE_EDITOR(app::Program& p);

}  // namespace phrase
