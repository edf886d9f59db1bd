// The phrase normal form and the blank handling it rests on.
#include "text/text.h"

#include <algorithm>
#include <cstdint>

#include "console/cp437.h"

namespace text {

namespace {

constexpr char kBlank = ' ';

std::string trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string without_blanks(std::string_view text) {
  std::string out(text);
  std::erase(out, kBlank);
  return out;
}

bool collapse_runs(std::string& text, char separator) {
  const auto end = std::unique(text.begin(), text.end(),
                               [separator](char a, char b) { return a == separator && b == separator; });
  const bool merged = end != text.end();
  text.erase(end, text.end());
  return merged;
}

std::optional<std::string> renormal_form(std::string_view edited) {
  std::string text = trim_blanks(edited);
  if (text.empty()) return std::nullopt;
  collapse_runs(text, kBlank);
  return text;
}

std::optional<std::string> normal_form(std::string_view raw) {
  // An accented letter typed all the same is its plain letter, as it is in the word list: "perché"
  // is PERCHE wherever it is typed.
  std::string kept;
  for (char c : raw) {
    if (c == kBlank) {
      kept += c;
    } else if (const std::optional<char> letter = phrase_letter(c)) {
      kept += *letter;
    }
  }
  return renormal_form(kept);
}

int letter_count(std::string_view phrase) {
  return static_cast<int>(std::count_if(phrase.begin(), phrase.end(), [](char c) { return c != kBlank; }));
}

std::optional<char> phrase_letter(char c) {
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (const char plain = console::plain_letter(static_cast<std::uint8_t>(c))) return plain;
  return std::nullopt;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace text
