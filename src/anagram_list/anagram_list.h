// The anagram list: the phrase it belongs to and its entries, complete or partial.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anagram_list {

// The most entries a list (and an anagram file) holds.
inline constexpr int kCapacity = 100;

// A partial entry cut in two: the anagram so far ("WORDS OF IT") and the letters not yet used.
struct PartialHalves {
  std::string anagram;
  std::string residue;
  friend bool operator==(const PartialHalves&, const PartialHalves&) = default;
};

// "ANAGRAM + RESIDUE": how a partial anagram stands in the list and in its file.
std::string partial_entry(const PartialHalves& halves);
// Cuts a partial entry at its plus sign; nothing for a complete one.
std::optional<PartialHalves> split_partial(std::string_view entry);
bool is_partial(std::string_view entry);

struct AnagramList {
  std::string phrase;                // the phrase the entries are anagrams of, first in its file
  std::vector<std::string> entries;  // numbered from 1 on screen

  int count() const { return static_cast<int>(entries.size()); }  // the list count
  bool full() const { return count() >= kCapacity; }
  // Adds an entry at the end; a full list takes no more.
  bool append(std::string entry);
  // Removes entry n (1 to count); any other number changes nothing.
  void remove(int n);
  const std::string& entry(int n) const { return entries[static_cast<std::size_t>(n - 1)]; }
};

}  // namespace anagram_list
