// The word hints: the page of dictionary words that the residue can still make, paged, narrowed
// by their first letters, and one picked to be placed on the workbench.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/program.h"
#include "session/screen_runner.h"
#include "console/keys.h"
#include "words/word_list.h"
#include "words/word_source.h"

namespace workbench {

// The words of the page's rows 6 to 20, in columns; the longest word of a page sets the width
// of its columns.
inline constexpr int kHintRows = 15;
inline constexpr std::size_t kMaxPrefix = 20;

struct HintPage {
  std::size_t first = 0;  // place in the shown words of the page's first word
  std::size_t count = 0;
  int width = 0;          // of a column, blanks after the word included
};

// The pages the shown words fill, each as many columns as the width of its longest word allows.
std::vector<HintPage> lay_out_hints(const words::WordList& list, std::span<const words::WordIndex> shown);

// What the page keeps while it is open.
struct Hints {
  std::string residue;
  words::Names names = words::Names::LeftOut;  // proper names and acronyms left out until F4
  std::vector<words::WordIndex> fitting;       // every word the residue makes
  std::string prefix;                          // the first letters typed, capitals
  std::optional<std::size_t> length;           // the one word length shown; all when none
  std::vector<words::WordIndex> shown;         // the fitting words of that length that begin with the prefix
  std::size_t selected = 0;                    // place in shown of the highlighted word
  int residue_letters = 0;
  std::size_t own_words = 0;  // the words of the user's own file (parole.txt) joined to the list

  static Hints of(const words::WordList& list, std::string_view residue);
};

// The page ends with the word chosen with ENTER, or nothing after ESC.
using HintOutcome = session::Outcome<std::optional<std::string>>;

// What the page's keys act on.
struct HintScreen {
  Hints& hints;
  const words::WordList& list;
};
using HintKeys = std::span<const session::KeyRow<HintScreen, std::optional<std::string>>>;

// The page's keys, which also write its key hints on rows 22 to 24.
HintKeys hint_keys();

// One key on the page: Redraw when the selection, the page or the words changed.
HintOutcome handle_hint_key(Hints& hints, const words::WordList& list, console::Key key);

// A typed letter as the word list has it: capitals, accented letters as plain ones; nothing
// for any other key.
std::optional<char> typed_letter(console::Key key);

// Why there is no word list, in one row of at most 79 characters for the bottom row: the problem
// with the file the list was to come from, or where to get a list when none of the usual places
// holds one.
std::string no_list_note(const words::Loaded& loaded);

// Opens the page on the residue and returns the word chosen with ENTER, or nothing after ESC. The
// page is cleared in the workbench's width; own_words, how many words the user's own file joined
// to the list, is said on it.
std::optional<std::string> pick_word(session::Program& p, const words::WordList& list,
                                     std::string_view residue, frame::RowWidth width = frame::RowWidth::Full,
                                     std::size_t own_words = 0);

}  // namespace workbench
