// Where the word list comes from, and its loading with the reason when there is none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace words {

// The variable that names a list file of the user's choice.
inline constexpr const char* kWordsVariable = "ROTALETTERINO_WORDS";
// Debian's Italian list (package witalian).
inline constexpr std::string_view kSystemList = "/usr/share/dict/italian";
// The list's name beside the program, looked for on Windows builds.
inline constexpr std::string_view kListBesideProgram = "italian.txt";
#ifdef _WIN32
inline constexpr bool kLookBesideProgram = true;
#else
inline constexpr bool kLookBesideProgram = false;
#endif
// At most this much of a list file is read; a bigger file gives the words of its first part.
inline constexpr std::size_t kReadCap = std::size_t{16} << 20;

// The files to try, in order. A file named by the variable (variable_value; unset or empty names
// none) is the only one: the user asked for that list, and another one in its place would hide
// why it cannot be had. Otherwise kSystemList, and with beside_program kListBesideProgram in
// program_folder (none when the folder is not known).
std::vector<std::string> candidate_paths(std::optional<std::string_view> variable_value,
                                         std::string_view program_folder,
                                         bool beside_program = kLookBesideProgram);

// Why no list could be had from a file.
enum class Problem {
  NotFound,        // no file by that name
  NotRegularFile,  // a folder, a FIFO, a device
  Unreadable,      // refused or failed while read
  NoUsableWord,    // read, but not one line gave a word
};

struct Loaded {
  WordList list;                   // empty when no candidate gave a word
  std::string path;                // the file the list came from, or the one problem is about
  std::optional<Problem> problem;  // set exactly when list is empty
  bool cut = false;                // the file was longer than the cap: only its start was read
  bool named = false;              // the file is the one the variable names
};

// Takes the first candidate that gives at least one word. When none does, problem and path tell
// the most useful failure to show: the first candidate that exists but cannot be used, else the
// first candidate (missing like the rest); with no candidates, NotFound and an empty path.
Loaded load_first(std::span<const std::string> candidates, std::size_t cap = kReadCap);

// load_first on the candidates of this process: its environment and its program's folder.
Loaded load_words();

// Why there is no list, in a line of English for the command line: the problem with its file, or
// where to get a list when none of the usual places holds one.
std::string problem_line(const Loaded& loaded);

}  // namespace words
