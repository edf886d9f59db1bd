// The word list as the program keeps it: read on first need, then kept for the whole run.
#pragma once

#include <functional>
#include <optional>

#include "words/word_source.h"

namespace words {

class Dictionary {
 public:
  // Reads from the files of this process (its environment, the system list) on first need, with
  // the user's own words when the working folder has a file of them.
  Dictionary() : load_([] { return load_with_own_words(); }) {}
  // Reads through the given loader instead: tests and tools hand in a list of their own.
  explicit Dictionary(std::function<Loaded()> load) : load_(std::move(load)) {}

  // The list, read on the first call; later calls give the same one.
  const Loaded& get() {
    if (!loaded_) loaded_ = load_();
    return *loaded_;
  }

 private:
  static Loaded load_with_own_words() {
    Loaded loaded = load_words(std::nullopt, std::string(kOwnWords));
    // No file of one's own words is no problem: most folders have none.
    if (loaded.own_problem == Problem::NotFound) {
      loaded.own_problem.reset();
      loaded.own_path.clear();
    }
    return loaded;
  }

  std::function<Loaded()> load_;
  std::optional<Loaded> loaded_;
};

// A dictionary of the given words, one a line, with the text of their ranking file if any, for
// tests and tools.
inline Dictionary dictionary_of(std::string lines, std::string rank_text = {}) {
  return Dictionary([lines = std::move(lines), rank_text = std::move(rank_text)] {
    Loaded loaded;
    loaded.list = WordList(lines);
    loaded.path = "(words given)";
    loaded.scores = read_scores(loaded.list, rank_text);
    return loaded;
  });
}

}  // namespace words
