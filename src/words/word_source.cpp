// The candidate list files and the loader that tries them in turn.
#include "words/word_source.h"

#include <cstdlib>
#include <utility>

#include "platform/text_file.h"

namespace words {

namespace {

// Joined with the separator the folder already uses: a Windows folder keeps its backslashes.
std::string in_folder(std::string_view folder, std::string_view name) {
  const char separator = folder.find('\\') != std::string_view::npos ? '\\' : '/';
  std::string path(folder);
  if (!path.empty() && path.back() != separator) path += separator;
  return path + std::string(name);
}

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
    loaded.scores = read_scores(loaded.list, file.bytes);
    if (!loaded.scores.empty()) return;
  }
}

Loaded load_first(std::span<const std::string> candidates, std::size_t cap) {
  Loaded failed;
  failed.problem = Problem::NotFound;
  if (!candidates.empty()) failed.path = candidates.front();
  bool told = false;  // failed holds a file that exists but cannot be used
  for (const std::string& path : candidates) {
    platform::TextFile file = platform::read_text_file(path, cap);
    Problem problem = Problem::NoUsableWord;
    if (file.status == platform::TextFileStatus::Ok) {
      WordList list(std::move(file.bytes), file.cut);
      if (!list.empty()) {
        Loaded loaded;
        loaded.list = std::move(list);
        loaded.path = path;
        loaded.cut = file.cut;
        return loaded;
      }
    } else {
      problem = problem_of(file.status);
    }
    if (!told && problem != Problem::NotFound) {
      failed.path = path;
      failed.problem = problem;
      told = true;
    }
  }
  return failed;
}

Loaded load_words(std::optional<std::string> named_file) {
  const char* value = std::getenv(kWordsVariable);
  std::optional<std::string_view> variable = value ? std::optional<std::string_view>(value) : std::nullopt;
  if (named_file) variable = *named_file;
  const std::string folder = platform::program_folder();
  const std::vector<std::string> candidates = candidate_paths(variable, folder);
  Loaded loaded = load_first(candidates);
  loaded.named = variable && !variable->empty();
  if (!loaded.list.empty()) load_scores(loaded, rank_paths(loaded.path, folder));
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
  return {};
}

}  // namespace words
