// The .ana file format: one double-quoted string per line, and the field read that takes it back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "anagram_list/anagram_list.h"

namespace anafile {

// Reads fields one after the other, the way the console's file read does: blanks and tabs before
// a field are skipped; a quoted field runs to the next double quote and the rest of its line up to
// a comma or a line end is skipped; an unquoted field ends at a comma, CR or LF and loses its
// trailing blanks and tabs; a line end of CR, LF or CR LF goes with the field.
class FieldReader {
 public:
  explicit FieldReader(std::string_view data) : data_(data) {}
  bool at_end() const { return pos_ >= data_.size(); }
  // Nothing but blanks, tabs and line ends is left.
  bool only_blank_left() const;
  std::string read_field();

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

// One line of an anagram file: a double quote, the string, a double quote, CR LF.
std::string ana_line(std::string_view text);
// The whole file: the list's phrase, then its entries.
std::string ana_bytes(const anagram_list::AnagramList& list);

// Only A-Z and single blanks, no blank at either end, 1 to 120 characters.
bool is_normal_phrase(std::string_view phrase);
// A complete entry (words of exactly the phrase's letters) or a partial one ("ANAGRAM + RESIDUE",
// the two halves holding the phrase's letters between them).
bool is_sound_entry(std::string_view entry, std::string_view phrase);

// What a load finds wrong with a file it did not write.
enum class AnaProblem { None, Empty, TooLarge, BadPhrase, TooManyEntries, BadEntry };

inline constexpr std::size_t kAnaMaxBytes = 64 * 1024;  // far above the largest file a list makes
inline constexpr int kAnaMaxLines = anagram_list::kCapacity + 1;  // the phrase and 100 entries
inline constexpr std::size_t kEntryMaxLength = 240;

struct AnaContent {
  AnaProblem problem = AnaProblem::None;
  std::vector<std::string> lines;  // the phrase first, then the entries (only when sound)
};

// Reads a file back. truncated: the file was longer than kAnaMaxBytes. Blank lines at the very
// end are not read as entries.
AnaContent parse_ana(std::string_view bytes, bool truncated);

// Whether a file's bytes hold exactly this phrase and these entries, in whatever shape a load
// takes: the file is still the one the list was read from or written to.
bool holds_list(std::string_view bytes, const anagram_list::AnagramList& list);

}  // namespace anafile
