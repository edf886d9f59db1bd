// The candidate list files and the loader that tries them in turn.
#include "words/word_source.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/text_file.h"

namespace words {

namespace {

// Joined with the separator the folder already uses: a Windows folder keeps its backslashes.
std::string in_folder(std::string_view folder, std::string_view name) {
  // A single backslash anywhere in the folder selects the backslash; a folder written only with
  // slashes, even "C:/data", gets a slash.
  const char separator = folder.find('\\') != std::string_view::npos ? '\\' : '/';
  std::string path(folder);
  // An empty folder gets no separator, so the result is the bare name and not a path at the root.
  if (!path.empty() && path.back() != separator) path += separator;
  return path + std::string(name);
}

// Meant for a status other than Ok, which both callers test first: the default branch would turn
// Ok into NotFound.
Problem problem_of(platform::TextFileStatus s) {
  switch (s) {
    case platform::TextFileStatus::NotRegularFile:
      return Problem::NotRegularFile;
    case platform::TextFileStatus::Unreadable:
      return Problem::Unreadable;
    default:
      return Problem::NotFound;
  }
}

}  // namespace

std::vector<std::string> candidate_paths(std::optional<std::string_view> variable_value,
                                         std::string_view program_folder, bool beside_program) {
  std::vector<std::string> out;
  if (variable_value && !variable_value->empty()) {
    out.emplace_back(*variable_value);
    return out;
  }
  // An empty program_folder means the folder is not known. It is skipped here because in_folder
  // would then give a bare name, which is looked up in the working folder.
  if (!program_folder.empty()) out.push_back(in_folder(program_folder, kVocabulary));
  out.push_back(in_folder(kDataFolder, kVocabulary));
  out.emplace_back(kSystemList);
  if (beside_program && !program_folder.empty()) out.push_back(in_folder(program_folder, kListBesideProgram));
  return out;
}

namespace {

// A data file of a list: the one beside it, its name the list's with extension in place of its
// own, then the program's own (beside the program, then in kDataFolder).
std::vector<std::string> data_paths(std::string_view list_path, std::string_view program_folder,
                                    std::string_view extension, std::string_view own) {
  std::vector<std::string> out;
  const std::size_t dot = list_path.rfind('.');
  const std::size_t slash = list_path.find_last_of("/\\");
  // A dot counts only after the last separator: "lists/my.txt" with ".rank" gives "lists/my.rank",
  // while "a.b/words" has its dot in the folder part and becomes "a.b/words.rank".
  const bool has_extension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  out.push_back(std::string(has_extension ? list_path.substr(0, dot) : list_path) + std::string(extension));
  if (!program_folder.empty()) out.push_back(in_folder(program_folder, own));
  out.push_back(in_folder(kDataFolder, own));
  return out;
}

}  // namespace

std::vector<std::string> rank_paths(std::string_view list_path, std::string_view program_folder) {
  return data_paths(list_path, program_folder, ".rank", kRankFile);
}

std::vector<std::string> related_paths(std::string_view list_path, std::string_view program_folder) {
  return data_paths(list_path, program_folder, ".attinenze", kRelatedFile);
}

Senses load_senses(const WordList& list, std::span<const std::string> paths) {
  for (const std::string& path : paths) {
    platform::TextFile file = platform::read_text_file(path, kReadCap);
    if (file.status != platform::TextFileStatus::Ok) continue;
    // Senses parses the bytes into its own numbers, so the result outlives file, which goes at the
    // end of this turn. A file that gives no sense for this list does not end the search.
    Senses senses(list, file.bytes);
    if (!senses.empty()) return senses;
  }
  return {};
}

void load_scores(Loaded& loaded, std::span<const std::string> paths) {
  if (loaded.list.empty()) return;
  for (const std::string& path : paths) {
    platform::TextFile file = platform::read_text_file(path, kReadCap);
    if (file.status != platform::TextFileStatus::Ok) continue;
    // Scores are read against loaded.list and go by its word places, so the list must be final
    // before this call. An empty result is simply overwritten by the next path that can be read.
    loaded.scores = read_scores(loaded.list, file.bytes);
    if (!loaded.scores.empty()) return;
  }
}

Loaded load_first(std::span<const std::string> candidates, std::size_t cap) {
  Loaded failed;
  failed.problem = Problem::NotFound;
  // The fallback answer: if every candidate turns out to be missing, the first one is reported
  // with NotFound.
  if (!candidates.empty()) failed.path = candidates.front();
  bool told = false;  // failed holds a file that exists but cannot be used
  for (const std::string& path : candidates) {
    platform::TextFile file = platform::read_text_file(path, cap);
    // Assumed until the status says otherwise; it stands when the file was read but its list came
    // out empty.
    Problem problem = Problem::NoUsableWord;
    if (file.status == platform::TextFileStatus::Ok) {
      // The bytes are moved because WordList works on the text in place; file.cut makes it drop a
      // last line that the cap may have split.
      WordList list(std::move(file.bytes), file.cut);
      if (!list.empty()) {
        // Built afresh and not from failed, so that problem stays unset even when earlier
        // candidates failed.
        Loaded loaded;
        loaded.list = std::move(list);
        loaded.path = path;
        loaded.cut = file.cut;
        return loaded;
      }
    } else {
      problem = problem_of(file.status);
    }
    // Only the first failure other than NotFound is kept. With a missing file, then a folder, then
    // a file without words, the folder is reported.
    if (!told && problem != Problem::NotFound) {
      failed.path = path;
      failed.problem = problem;
      told = true;
    }
  }
  return failed;
}

namespace {

// The list's words again as a list file's lines: a name as it is (capitals), a common word in
// small letters, so that a new list made of them reads them as before.
std::string lines_of(const WordList& list) {
  std::string text;
  for (WordIndex w = 0; w < list.size(); ++w) {
    std::string word(list.word(w));
    if (!list.is_name(w)) {
      // The shift is valid because word() gives only A-Z. Small letters matter here: a word
      // written in capitals would come back as a name.
      for (char& ch : word) ch = static_cast<char>(ch - 'A' + 'a');
    }
    text += word;
    text += '\n';
  }
  return text;
}

// The text of the first ranking file of paths that is one; empty when none is.
std::string rank_text_of(std::span<const std::string> paths) {
  for (const std::string& path : paths) {
    platform::TextFile file = platform::read_text_file(path, kReadCap);
    if (file.status == platform::TextFileStatus::Ok && file.bytes.starts_with(kRankHeader)) return file.bytes;
  }
  return {};
}

}  // namespace

// Rebuilds the list from text instead of inserting words, so that order, duplicates and name marks
// are settled by WordList alone.
std::size_t join_own_words(Loaded& loaded, std::string text, std::string_view rank_text) {
  // A copy of text goes in, as the next line needs the bytes again.
  const WordList own(text);
  // lines_of ends each word with a line feed, so text starts on a line of its own. A word in both
  // is kept once, and becomes a common word if either side has it beginning with a small letter.
  WordList joined(lines_of(loaded.list) + text);
  // The old list has no duplicates and its words are all in the joined one, so the difference
  // counts just the new words.
  const std::size_t added = joined.size() - loaded.list.size();
  loaded.list = std::move(joined);
  // Joining shifts the places of words, so scores made for the old list would belong to the wrong
  // words.
  loaded.scores = read_scores(loaded.list, rank_text);
  if (loaded.scores.empty()) return added;
  std::vector<std::uint32_t> costs;
  for (const WordRank& r : loaded.scores.of) costs.push_back(r.cost);
  // With 5000 costs this is place 1000; with 600 it is 300. Half of a non-zero count is below the
  // count, so the place exists.
  const std::size_t at = std::min(kCommonRank, costs.size() / 2);
  // Puts at this place the cost a full sort would put there, without sorting the rest; costs is a
  // copy, so scores.of keeps its order.
  std::nth_element(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(at), costs.end());
  const std::uint32_t common = costs[at];
  // The joined list is in order (longest first, then alphabetically): each own word is found by
  // a binary search within its length.
  for (WordIndex o = 0; o < own.size(); ++o) {
    const std::string_view word = own.word(o);
    WordIndex lo = 0, hi = static_cast<WordIndex>(loaded.list.size());
    while (lo < hi) {
      const WordIndex mid = lo + (hi - lo) / 2;
      const std::string_view m = loaded.list.word(mid);
      // Looks for the first place not before word in list order. For CASA, the longer GATTO and
      // the earlier BENE send the search right, ZERO sends it left.
      if (m.size() > word.size() || (m.size() == word.size() && m < word)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo < loaded.list.size() && loaded.list.word(lo) == word) {
      WordRank& r = loaded.scores.of[lo];
      // The cost is only ever lowered: with common at 300, a cost of 900 becomes 300 and one of 50
      // stays.
      r.cost = std::min(r.cost, common);
    }
  }
  return added;
}

Loaded load_words(std::optional<std::string> named_file, std::optional<std::string> own_file) {
  const char* value = std::getenv(kWordsVariable);
  std::optional<std::string_view> variable = value ? std::optional<std::string_view>(value) : std::nullopt;
  // Replaces the environment's value even when the name is empty, which candidate_paths then
  // treats as no choice. The view points into named_file, which lives until the function returns.
  if (named_file) variable = *named_file;
  const std::string folder = platform::program_folder();
  const std::vector<std::string> candidates = candidate_paths(variable, folder);
  Loaded loaded = load_first(candidates);
  loaded.named = variable && !variable->empty();
  // Without a list the own file is not even read: its words join a list and never stand in for
  // one.
  if (loaded.list.empty()) return loaded;
  // Built from the path that actually loaded, so a ranking file beside that list is tried before
  // the program's own.
  const std::vector<std::string> ranks = rank_paths(loaded.path, folder);
  if (own_file) {
    loaded.own_path = *own_file;
    platform::TextFile file = platform::read_text_file(*own_file, kReadCap);
    if (file.status != platform::TextFileStatus::Ok) {
      loaded.own_problem = problem_of(file.status);
    } else if ((loaded.own_words = WordList(file.bytes).size()) == 0) {
      loaded.own_problem = Problem::NoUsableWord;
    } else {
      loaded.own_added = join_own_words(loaded, std::move(file.bytes), rank_text_of(ranks));
      // Returns before load_scores because join_own_words has already read the scores for the
      // joined list and lowered the own words' costs; reading them again would undo that.
      return loaded;
    }
  }
  // Reached without an own file or when it failed, with the list unchanged in both cases.
  load_scores(loaded, ranks);
  return loaded;
}

std::string own_problem_line(const Loaded& loaded) {
  if (!loaded.own_problem) return {};
  const std::string file = "word file " + loaded.own_path;
  switch (*loaded.own_problem) {
    case Problem::NotFound: return file + ": no such file";
    case Problem::NotRegularFile: return file + ": not a regular file";
    case Problem::Unreadable: return file + ": cannot be read";
    case Problem::NoUsableWord: return file + ": no usable word in it";
  }
  return {};
}

std::string problem_line(const Loaded& loaded) {
  if (!loaded.problem) return {};
  const std::string file = "word list " + loaded.path;
  switch (*loaded.problem) {
    case Problem::NotFound:
      if (loaded.named) return file + " (named by " + kWordsVariable + "): no such file";
      // For a list that was not named, load_first leaves NotFound only when no candidate exists,
      // so the line says where to get a list and names no path.
      return kLookBesideProgram ? "no word list: put italian.txt beside the program, or set ROTALETTERINO_WORDS"
                                : "no word list: install witalian, or set ROTALETTERINO_WORDS";
    case Problem::NotRegularFile: return file + ": not a regular file";
    case Problem::Unreadable: return file + ": cannot be read";
    case Problem::NoUsableWord: return file + ": no usable word in it";
  }
  return {};
}

}  // namespace words
