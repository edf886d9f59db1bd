// The candidate list files and the loader that tries them in turn.
#include "words/word_source.h"

#include <cstdlib>
#include <utility>

#include "platform/text_file.h"

namespace words {

namespace {

Problem problem_of(platform::TextFileStatus s) {
  switch (s) {
    case platform::TextFileStatus::NotRegularFile:
      return Problem::NotRegularFile;
    case platform::TextFileStatus::Unreadable:
      return Problem::Unreadable;
    // Takes in every status without a case of its own, Ok too, so load_first calls this only after
    // a read that was not Ok.
    default:
      return Problem::NotFound;
  }
}

}  // namespace

std::vector<std::string> candidate_paths(std::optional<std::string_view> variable_value,
                                         std::string_view program_folder, bool beside_program) {
  std::vector<std::string> out;
  // Set but empty counts as unset and falls through to the usual places; load_words makes the same
  // test for named, so the two must change together.
  if (variable_value && !variable_value->empty()) {
    out.emplace_back(*variable_value);
    return out;
  }
  out.emplace_back(kSystemList);
  if (beside_program && !program_folder.empty()) {
    // Joined with the separator the folder already uses: a Windows folder keeps its backslashes.
    const char separator = program_folder.find('\\') != std::string_view::npos ? '\\' : '/';
    // The check above rules out an empty folder, which back() needs. "C:\app" gains a backslash
    // before the file name, "C:\" gains none.
    std::string path(program_folder);
    if (path.back() != separator) path += separator;
    out.push_back(path + std::string(kListBesideProgram));
  }
  return out;
}

Loaded load_first(std::span<const std::string> candidates, std::size_t cap) {
  Loaded failed;
  failed.problem = Problem::NotFound;
  if (!candidates.empty()) failed.path = candidates.front();
  bool told = false;  // failed holds a file that exists but cannot be used
  for (const std::string& path : candidates) {
    platform::TextFile file = platform::read_text_file(path, cap);
    // Stands when the file is read but its list comes out empty; a failed read replaces it below.
    Problem problem = Problem::NoUsableWord;
    if (file.status == platform::TextFileStatus::Ok) {
      // The bytes are moved because WordList works on them in place; cut makes it drop the last
      // line if that has no line end.
      WordList list(std::move(file.bytes), file.cut);
      if (!list.empty()) return Loaded{std::move(list), path, std::nullopt, file.cut};
    } else {
      problem = problem_of(file.status);
    }
    // Only the first unusable file is kept: after a missing file, a folder and an unreadable file,
    // failed tells of the folder.
    if (!told && problem != Problem::NotFound) {
      failed.path = path;
      failed.problem = problem;
      told = true;
    }
  }
  return failed;
}

Loaded load_words() {
  const char* value = std::getenv(kWordsVariable);
  const std::optional<std::string_view> variable =
      value ? std::optional<std::string_view>(value) : std::nullopt;
  const std::string folder = kLookBesideProgram ? platform::program_folder() : std::string();
  const std::vector<std::string> candidates = candidate_paths(variable, folder);
  Loaded loaded = load_first(candidates);
  // Set on success and failure alike: problem_line needs it to tell a missing file the user named
  // from a system with no list.
  loaded.named = variable && !variable->empty();
  return loaded;
}

std::string problem_line(const Loaded& loaded) {
  if (!loaded.problem) return {};
  const std::string file = "word list " + loaded.path;
  switch (*loaded.problem) {
    case Problem::NotFound:
      if (loaded.named) return file + " (named by " + kWordsVariable + "): no such file";
      return kLookBesideProgram ? "no word list: put italian.txt beside the program, or set ROTALETTERINO_WORDS"
                                : "no word list: install witalian, or set ROTALETTERINO_WORDS";
    case Problem::NotRegularFile: return file + ": not a regular file";
    case Problem::Unreadable: return file + ": cannot be read";
    case Problem::NoUsableWord: return file + ": no usable word in it";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return {};
}

}  // namespace words
