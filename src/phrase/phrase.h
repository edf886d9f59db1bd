// The phrase: its normal form, the entry screen, the phrase screen and the phrase editor.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"

namespace phrase {

// The longest phrase the program anagrams, blanks included.
inline constexpr std::size_t kMaxPhraseLength = 120;

// Removes every blank from text (which is changed too) and returns the result.
std::string STRIN(std::string& text);

// Merges every run of two or more separators in text into one; sets tidy_result = 1 each time
// a character is deleted.
void COLLAPSE_RUNS(std::string& text, char separator, int& tidy_result);

// A typed reply in normal form: capitals A-Z and single blanks, none at either end. Empty when
// the reply is empty or keeps nothing, which sends the program back to the start. The length
// is not limited here: the phrase screen checks it once the phrase is shown.
std::optional<std::string> normal_form(std::string_view raw);
// An edited phrase from the trim on: the editor already gives only capitals and blanks.
std::optional<std::string> renormal_form(std::string_view edited);

// The letters of a phrase: its length once STRIN has taken the blanks out of a copy.
int letter_count(std::string phrase);
// "La frase da anagrammare ( n lettere) è:" at the cursor, in its colours, with a line end.
void print_count_line(app::Program& p, int letters);

// The new-phrase entry screen: reads a line and normalises it.
app::Step PHRASE_ENTRY(app::Program& p);
// The phrase screen below whatever is on screen, with the length check and the phrase menu.
app::Step PHRASE_SCREEN(app::Program& p);
// An edited phrase (in PHRASE) through the normal form from the trim step, then the phrase screen.
app::Step RENORMALISE(app::Program& p);
// The phrase editor; leaves to the step EDIT_RETURN names.
app::Step PHRASE_EDITOR(app::Program& p);

}  // namespace phrase
