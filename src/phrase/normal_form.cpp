// The phrase normal form and the two text routines it rests on, STRIN and COLLAPSE_RUNS.
#include <algorithm>

#include "phrase/phrase.h"

namespace phrase {

namespace {

constexpr char kBlank = ' ';

std::string trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string STRIN(std::string& text) {
  std::erase(text, kBlank);
  return text;
}

void COLLAPSE_RUNS(std::string& text, char separator, int& tidy_result) {
  const std::string sep(1, separator);
  long pos = 1;
  for (;;) {
    const long found = app::INSTR(text, sep, pos);
    if (found == 0) return;
    const auto next = static_cast<std::size_t>(found);  // the character after it, from 0
    if (next < text.size() && text[next] == separator) {
      text.erase(next - 1, 1);
      tidy_result = 1;
      pos = std::max(1L, found - 1);
    } else {
      pos = found + 1;
    }
  }
}

std::optional<std::string> renormal_form(std::string_view edited) {
  std::string text = trim_blanks(edited);
  if (text.empty()) return std::nullopt;
  int tidied = 0;  // only the workbench cares whether anything was merged
  COLLAPSE_RUNS(text, kBlank, tidied);
  return text;
}

std::optional<std::string> normal_form(std::string_view raw) {
  if (raw.empty()) return std::nullopt;
  const std::string upper = app::UCASE(std::string(raw));
  // Accented letters are dropped, not turned into plain ones: the entry screen asks the user
  // to type them plain.
  std::string kept;
  for (char c : upper) {
    if (c == kBlank || (c >= 'A' && c <= 'Z')) kept += c;
  }
  return renormal_form(kept);
}

}  // namespace phrase
