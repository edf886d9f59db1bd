// The .ana format and the checks a load makes on files from elsewhere.
#include "anafile/ana_format.h"

#include <algorithm>
#include <optional>

#include "text/text.h"

namespace anafile {

namespace {

// Turns an anagram list into quoted lines and reads such bytes back, refusing content that does
// not hold together. parse_ana pulls fields through a FieldReader, whose position only moves
// forward, and checks the phrase before the entries because each entry is measured against it.
// holds_list walks the bytes with the same reader but compares them with a list in memory and
// skips the soundness checks. Both loops ask only_blank_left before each read, so blank lines at
// the end add no field.
bool is_blank_or_tab(char c) {
  return c == ' ' || c == '\t';
}
bool ends_field(char c) {
  return c == ',' || c == '\r' || c == '\n';
}
bool is_letter(char c) {
  return c >= 'A' && c <= 'Z';
}

// Letters A-Z and blanks, at least one letter, no blank at either end.
bool is_words(std::string_view s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return is_letter(c) || c == ' '; });
}

// Two texts are anagrams exactly when these results match, repeated letters included: "ROMA" and
// "AMOR" both give "AMOR". Blanks are dropped, so the division into words does not count.
std::string sorted_letters(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += c;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool FieldReader::only_blank_left() const {
  for (std::size_t i = pos_; i < data_.size(); ++i) {
    char c = data_[i];
    if (!is_blank_or_tab(c) && c != '\r' && c != '\n') return false;
  }
  return true;
}

// With data left, a call always moves pos_ on, if only past the separator, and the callers' loops
// need this to end. An empty field still counts: A,,B gives "A", "" and "B".
std::string FieldReader::read_field() {
  const std::size_t n = data_.size();
  while (pos_ < n && is_blank_or_tab(data_[pos_])) ++pos_;
  std::string value;
  if (pos_ < n && data_[pos_] == '"') {
    // Without a closing quote the value runs to the end of the data, line ends included.
    const std::size_t start = ++pos_;
    while (pos_ < n && data_[pos_] != '"') ++pos_;
    value.assign(data_.substr(start, pos_ - start));
    if (pos_ < n) ++pos_;  // the closing quote
    while (pos_ < n && !ends_field(data_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < n && !ends_field(data_[pos_])) ++pos_;
    value.assign(data_.substr(start, pos_ - start));
    while (!value.empty() && is_blank_or_tab(value.back())) value.pop_back();
  }
  if (pos_ < n) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == '\r') {
      ++pos_;
      // CR LF must go as one line end; an LF left behind would be read as an extra empty field.
      if (pos_ < n && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
      ++pos_;
    }
  }
  return value;
}

std::string ana_line(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  out += '"';
  out += text;
  out += "\"\r\n";
  return out;
}

std::string ana_bytes(const anagram_list::AnagramList& list) {
  std::string out = ana_line(list.phrase);
  for (const std::string& entry : list.entries) out += ana_line(entry);
  return out;
}

bool is_normal_phrase(std::string_view phrase) {
  // A phrase is in normal form exactly when the normal form leaves it as it is.
  if (phrase.size() > text::kMaxPhraseLength) return false;
  const std::optional<std::string> normal = text::normal_form(phrase);
  return normal && *normal == phrase;
}

bool is_sound_entry(std::string_view entry, std::string_view phrase) {
  if (entry.empty() || entry.size() > kEntryMaxLength) return false;
  const std::size_t plus = entry.find('+');
  if (plus == std::string_view::npos) {
    return is_words(entry) && sorted_letters(entry) == sorted_letters(phrase);
  }
  // The position tests come first and keep the indexing and the cuts below in range. In "AB + C"
  // the plus is at 3 of 6 characters, so the anagram is "AB" and the residue, from 5, is "C".
  if (plus < 2 || plus + 2 >= entry.size() || entry[plus - 1] != ' ' || entry[plus + 1] != ' ') return false;
  const std::string_view anagram = entry.substr(0, plus - 1);
  const std::string_view residue = entry.substr(plus + 2);
  if (!is_words(anagram) || !std::all_of(residue.begin(), residue.end(), is_letter)) return false;
  return sorted_letters(std::string(anagram) + std::string(residue)) == sorted_letters(phrase);
}

AnaContent parse_ana(std::string_view bytes, bool truncated) {
  AnaContent out;
  if (truncated) {
    out.problem = AnaProblem::TooLarge;
    return out;
  }
  FieldReader in(bytes);
  while (!in.at_end() && !in.only_blank_left()) {
    // Tested before the read, so 101 fields pass and only a further one is refused.
    if (static_cast<int>(out.lines.size()) == kAnaMaxLines) {
      out.problem = AnaProblem::TooManyEntries;
      out.lines.clear();
      return out;
    }
    out.lines.push_back(in.read_field());
  }
  if (out.lines.empty()) {
    out.problem = AnaProblem::Empty;
  } else if (!is_normal_phrase(out.lines[0])) {
    out.problem = AnaProblem::BadPhrase;
  } else {
    for (std::size_t k = 1; k < out.lines.size(); ++k) {
      if (!is_sound_entry(out.lines[k], out.lines[0])) {
        out.problem = AnaProblem::BadEntry;
        break;
      }
    }
  }
  if (out.problem != AnaProblem::None) out.lines.clear();
  return out;
}

bool holds_list(std::string_view bytes, const anagram_list::AnagramList& list) {
  // Line by line as a load reads them; the lines need not be sound anagrams, only the same.
  FieldReader in(bytes);
  std::size_t k = 0;
  for (; !in.at_end() && !in.only_blank_left(); ++k) {
    const std::string line = in.read_field();
    // The bound on k comes first: with two entries, k = 3 is refused before entries[2] is touched.
    if (k > list.entries.size() || line != (k == 0 ? list.phrase : list.entries[k - 1])) return false;
  }
  // Fewer fields than the list needs also fail; empty bytes leave k at 0 and never match.
  return k == list.entries.size() + 1;
}

}  // namespace anafile
