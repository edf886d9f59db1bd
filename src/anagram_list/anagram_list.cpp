// The anagram list and the form of its partial entries.
#include "anagram_list/anagram_list.h"

namespace anagram_list {

namespace {
constexpr std::string_view kPlus = " + ";
}

std::string partial_entry(const PartialHalves& halves) {
  return halves.anagram + std::string(kPlus) + halves.residue;
}

std::optional<PartialHalves> split_partial(std::string_view entry) {
  const std::size_t plus = entry.find('+');
  if (plus == std::string_view::npos) return std::nullopt;
  // One blank stands on each side of the plus sign.
  const std::size_t anagram_end = plus >= 1 ? plus - 1 : 0;
  const std::size_t residue_start = plus + 2;
  return PartialHalves{std::string(entry.substr(0, anagram_end)),
                       residue_start <= entry.size() ? std::string(entry.substr(residue_start)) : std::string()};
}

bool is_partial(std::string_view entry) {
  return entry.find('+') != std::string_view::npos;
}

bool AnagramList::append(std::string entry) {
  if (full()) return false;
  entries.push_back(std::move(entry));
  return true;
}

void AnagramList::remove(int n) {
  if (n < 1 || n > count()) return;
  entries.erase(entries.begin() + (n - 1));
}

}  // namespace anagram_list
