// Helpers for the word list's tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "words/word_list.h"

namespace testing_support {

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// Every word of the list, in its order.
inline std::vector<std::string> all_words(const words::WordList& list) {
  std::vector<std::string> out;
  for (words::WordIndex i = 0; i < list.size(); ++i) out.emplace_back(list.word(i));
  return out;
}

}  // namespace testing_support
