// A phrase as text: its normal form, and the blank handling the workbench shares with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The longest phrase the program anagrams, blanks included.
inline constexpr std::size_t kMaxPhraseLength = 120;

// The text with every blank taken out.
std::string without_blanks(std::string_view text);

// Merges every run of two or more separators into one; says whether anything was merged.
bool collapse_runs(std::string& text, char separator);

// A typed reply in normal form: capitals A-Z and single blanks, none at either end. Nothing when
// the reply keeps nothing, which sends the program back to the start. The length is not limited
// here: the phrase screen checks it once the phrase is shown.
std::optional<std::string> normal_form(std::string_view raw);
// An edited phrase from the trim on: the editor already gives only capitals and blanks.
std::optional<std::string> renormal_form(std::string_view edited);

// The letters of a phrase: its length without blanks.
int letter_count(std::string_view phrase);

// A typed character as a letter of a phrase: A-Z itself, a-z as its capital, an accented letter
// as its plain capital (é, È and ë as E); nothing for any other character.
std::optional<char> phrase_letter(char c);

// Letters a-z to A-Z; no other byte changes.
std::string upper_case(std::string_view text);

}  // namespace text
