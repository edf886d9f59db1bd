// The workbench as data: the anagram being built, the residue of unused letters, the cursor and
// the editing mode, and what each key does to them. Nothing here draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "anagram_list/anagram_list.h"
#include "platform/random.h"

namespace workbench_model {

// What stands in the anagram for a blank between words, so that it can be seen and deleted.
inline constexpr char kSpaceMark = '_';

enum class Mode {
  InsertDelete,  // letters are inserted at the cursor, which stands between characters
  SwapMove,      // letters replace the pointed character, which CTRL+arrows drag along
};

struct Model {
  std::string phrase;   // where each letter of a residue in phrase order has its slot
  std::string anagram;  // letters and space marks, never a mark first
  std::string residue;  // the letters not yet used: in their phrase slots, or compacted
  int cursor = 0;       // insert/delete: 0 to length; swap/move: the pointed character
  Mode mode = Mode::InsertDelete;
  bool residue_rearranged = false;  // shuffled, sorted or resumed: a letter given back goes at the end
  bool split_view = false;          // vowels and consonants on rows of their own
  bool show_phrase = false;         // the phrase on row 1

  // A fresh anagram: every letter of the phrase in the residue.
  static Model fresh(std::string phrase);
  // A partial anagram taken up again.
  static Model resumed(std::string phrase, const anagram_list::PartialHalves& halves);

  int length() const { return static_cast<int>(anagram.size()); }
  // Every letter of the phrase is in the anagram.
  bool complete() const;
  // The anagram as a list entry: blanks for the marks, none at the end.
  std::string entry() const;
  // The anagram broken off here, as the halves of a partial entry.
  anagram_list::PartialHalves partial() const;
  // The residue without blanks, and its vowels and consonants in its order.
  std::string compact_residue() const;
  std::string residue_vowels() const;
  std::string residue_consonants() const;
};

enum class ResidueLook { Unchanged, Plain, Sorted };  // sorted: drawn in light green

struct KeyEffect {
  bool invalid = false;  // a key that does nothing here: the model is untouched
  ResidueLook residue = ResidueLook::Unchanged;  // the residue rows to draw again
  bool key_help = false;                         // the mode changed
  bool phrase_row = false;                       // the phrase was shown or hidden
};

// Applies one key to the model and says what must be drawn again; the anagram row is drawn
// again after every valid key. The keys that leave the model to its screen (F1 to F3, ENTER,
// CTRL+ENTER, ESC) are the screen's: here they are invalid.
KeyEffect handle_key(Model& m, console::Key key, platform::Random& random);

// Places a word (capitals, every letter in the residue) at the cursor exactly as if its letters
// were typed one by one; in swap/move mode INS comes first, so the word goes in after the pointed
// character and the workbench is left in insert/delete mode.
void place_word(Model& m, std::string_view word, platform::Random& random);

// Places words at the cursor as place_word does, a word gap between each two as SPACE types it,
// and a gap before the first (after the last) when a letter stands before (after) the cursor:
// the words stay words wherever the cursor is.
void place_words(Model& m, const std::vector<std::string>& words, platform::Random& random);

}  // namespace workbench_model
