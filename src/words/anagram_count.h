// How many whole anagrams a pool has, counted without making them.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "words/anagram_filter.h"
#include "words/anagram_search.h"

namespace words {

// Counts at most this many: past it, the count says "at least".
inline constexpr std::uint64_t kMostCounted = std::numeric_limits<std::uint64_t>::max();

// The number of completions of pool the limits and the filter allow, each multiset of words once,
// exactly as many as a search would give (kMostCounted when there are that many or more). What
// each leftover of letters can still make is counted once, for the words still allowed after the
// last one chosen (in list order, which is what counts each multiset once), so that billions
// take a few leftovers' work.
std::uint64_t count_anagrams(const WordList& list, std::string_view pool, const AnagramLimits& limits,
                             const AnagramFilter& filter = {});

}  // namespace words
