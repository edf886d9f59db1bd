// Where the word list comes from, and its loading with the reason when there is none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "words/ranking.h"
#include "words/related.h"
#include "words/word_list.h"

namespace words {

// The variable that names a list file of the user's choice.
inline constexpr const char* kWordsVariable = "ROTALETTERINO_WORDS";
// The program's own vocabulary and its ranking data, built from Debian's and npm's packages and
// installed with the program (beside it, or in its data folder).
inline constexpr std::string_view kVocabulary = "vocabolario.txt";
inline constexpr std::string_view kRankFile = "vocabolario.rank";
#ifdef RL_DATA_DIR
inline constexpr std::string_view kDataFolder = RL_DATA_DIR;
#else
inline constexpr std::string_view kDataFolder = "/usr/share/rotaletterino";
#endif
// The user's own words, added to the list when the program finds this file in its working folder.
inline constexpr std::string_view kOwnWords = "parole.txt";
// The user's own words count as common ones: as the word this far down the ranking data's costs,
// about where a language's basic vocabulary ends (in a list of fewer than twice as many, its
// middle word).
inline constexpr std::size_t kCommonRank = 1000;
// Debian's Italian list (package witalian), when the program's own is not there.
inline constexpr std::string_view kSystemList = "/usr/share/dict/italian";
// The list's name beside the program, looked for on Windows builds.
inline constexpr std::string_view kListBesideProgram = "italian.txt";
#ifdef _WIN32
inline constexpr bool kLookBesideProgram = true;
#else
inline constexpr bool kLookBesideProgram = false;
#endif
// At most this much of a list file is read, far more than any language's words; a bigger file
// gives the words of its first part and says so (Loaded::cut).
inline constexpr std::size_t kReadCap = std::size_t{256} << 20;

// The files to try, in order. A file named by the variable (variable_value; unset or empty names
// none) is the only one: the user asked for that list, and another one in its place would hide
// why it cannot be had. Otherwise the vocabulary beside the program (in program_folder, when it
// is known), then in kDataFolder, then kSystemList, and with beside_program kListBesideProgram
// in program_folder.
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
  WordScores scores;               // the list's ranking data; empty when none was found
  // The file of the user's own words joined to the list, how many words it holds, how many of them
  // the list did not have, and why it could not be read when it could not.
  std::string own_path;
  std::size_t own_words = 0;
  std::size_t own_added = 0;
  std::optional<Problem> own_problem;
};

// The ranking files to try for the list read from list_path: one beside it with its name ending
// in .rank, then the program's own (beside the program, then in kDataFolder).
std::vector<std::string> rank_paths(std::string_view list_path, std::string_view program_folder);

// The relatedness files to try for the list read from list_path, as rank_paths: one beside it
// ending in .attinenze, then the program's own.
std::vector<std::string> related_paths(std::string_view list_path, std::string_view program_folder);

// The senses of list's words from the first relatedness file of paths that is one; none when no
// file is one.
Senses load_senses(const WordList& list, std::span<const std::string> paths);

// Reads the first ranking file of paths that is one into the scores of loaded's list.
void load_scores(Loaded& loaded, std::span<const std::string> paths);

// Takes the first candidate that gives at least one word. When none does, problem and path tell
// the most useful failure to show: the first candidate that exists but cannot be used, else the
// first candidate (missing like the rest); with no candidates, NotFound and an empty path.
Loaded load_first(std::span<const std::string> candidates, std::size_t cap = kReadCap);

// load_first on the candidates of this process (its environment and its program's folder), with
// the list's ranking data; a list named by file (the command line's --words) in place of the
// variable's. With own_file, its words join the list (not replacing it) and count as common: a
// file that cannot be read is told in own_problem, the list kept as it is.
Loaded load_words(std::optional<std::string> named_file = std::nullopt,
                  std::optional<std::string> own_file = std::nullopt);

// The words of text (a list file's bytes) joined to loaded's list; its ranking data read again
// from rank_text for the new list, the joined words given the cost of a common word. How many
// words the list did not have.
std::size_t join_own_words(Loaded& loaded, std::string text, std::string_view rank_text);

// The line that tells why the user's own words could not be had; empty when they could.
std::string own_problem_line(const Loaded& loaded);

// Why there is no list, in a line of English for the command line: the problem with its file, or
// where to get a list when none of the usual places holds one.
std::string problem_line(const Loaded& loaded);

}  // namespace words
