// The dictionary words in the program's alphabet, and the ones that fit a residue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace words {

// A line longer than this many bytes (its line end not counted) is skipped without being looked
// at: no word of the language is that long, and a huge line costs nothing.
inline constexpr std::size_t kMaxLineBytes = 64;

// One line of a word list (without its LF; a CR before it is dropped here) in the program's
// alphabet: capitals A-Z. The line is UTF-8; letters are folded to capitals and the accented
// vowels à è é ì í ò ó ù ú (and their capitals) become their plain letters. Nothing when the
// line is left out: an apostrophe, a digit, a blank, a hyphen, any other character, invalid
// UTF-8, an empty line or one longer than kMaxLineBytes.
std::optional<std::string> normal_word(std::string_view line);

// The rule for a hint: every letter of word is among the letters of residue counted with
// multiplicity. Blanks, and any byte that is not a letter, in the residue are ignored; a-z count
// as A-Z.
bool fits(std::string_view word, std::string_view residue);

// A word's place in its list.
using WordIndex = std::uint32_t;

// Whether proper names and acronyms (words whose every line in the list begins with a capital
// letter: PALERMO, CD, IVA) are among the words a query gives.
enum class Names { Included, LeftOut };

// The words of a list file, normalised, without duplicates, longest first and alphabetical
// within a length. The letters sit in one buffer in that order, each word with its letter mask,
// so that a query is one pass that rejects most words on two integer tests. A word read from
// lines that all begin with a capital letter is a name (a proper name or an acronym); the same
// word on one line in small letters makes it a common word.
class WordList {
 public:
  WordList() = default;
  // The words of a list file's bytes (a UTF-8 byte order mark at the start is skipped); the
  // text is worked on in place, so move it in. With cut, the bytes stop at a read cap, so their
  // last line is a piece of a line and left out.
  explicit WordList(std::string text, bool cut = false);

  std::size_t size() const { return masks_.size(); }
  bool empty() const { return masks_.empty(); }
  // The word at place i (i < size()), capitals A-Z.
  std::string_view word(WordIndex i) const {
    return std::string_view(letters_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }

  // Whether the word at place i is a name.
  bool is_name(WordIndex i) const { return (masks_[i] & kNameBit) != 0; }
  // The length of the word at place i.
  std::size_t length(WordIndex i) const { return starts_[i + 1] - starts_[i]; }

  // The words that fit the residue (see fits), in list order: longest first, then alphabetical.
  std::vector<WordIndex> fitting(std::string_view residue, Names names = Names::Included) const;
  // The words of hits that begin with prefix, in the order of hits; a-z in the prefix count as
  // A-Z, and a prefix with any other byte matches nothing. One pass over hits: cheap enough for
  // every key typed, and a longer prefix may filter the previous answer instead of all hits.
  std::vector<WordIndex> with_prefix(std::span<const WordIndex> hits, std::string_view prefix) const;

 private:
  std::string letters_;                // every word, one after the other, in list order
  std::vector<std::uint32_t> starts_;  // where each word begins in letters_, and one past the last
  // Bit n set when the word holds letter 'A' + n; kNameBit set for a name.
  std::vector<std::uint32_t> masks_;
  static constexpr std::uint32_t kNameBit = 1u << 31;
  // For each length L, the place of the first word no longer than L.
  std::array<WordIndex, kMaxLineBytes + 1> first_at_most_{};
};

}  // namespace words
