// Letter counts packed into machine words, a field for each letter with a guard bit above it, so
// that whether a word fits a pool is one subtraction a machine word.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace words::packing {

constexpr int kLetters = 26;
constexpr int kMaxUnits = 4;

// Where each letter's count sits in the packed form: which machine word, and its shift.
struct Layout {
  std::array<int, kLetters> unit{};
  std::array<int, kLetters> shift{};
  std::array<std::uint64_t, kMaxUnits> guards{};
  // Added to a packed count, carries into the guard bit of every field that is not 0: each
  // field's guard bit less its lowest bit.
  std::array<std::uint64_t, kMaxUnits> to_guard{};
  int units = 1;
};

// Each letter of the pool gets a field wide enough for its count and one guard bit above it; a
// field never straddles two machine words. A count of at most 120 letters needs at most 8 bits,
// so 26 fields always fit in four words.
inline Layout lay_out(const std::array<int, kLetters>& count) {
  Layout l;
  int unit = 0, used = 0;
  for (int c = 0; c < kLetters; ++c) {
    if (count[c] == 0) continue;
    const int width = std::bit_width(static_cast<unsigned>(count[c])) + 1;
    if (used + width > 64) {
      ++unit;
      used = 0;
    }
    l.unit[c] = unit;
    l.shift[c] = used;
    l.guards[unit] |= std::uint64_t{1} << (used + width - 1);
    l.to_guard[unit] += (std::uint64_t{1} << (used + width - 1)) - (std::uint64_t{1} << used);
    used += width;
  }
  l.units = unit + 1;
  if (l.units == 3) l.units = 4;
  return l;
}

inline std::array<int, kLetters> counts_of(std::string_view text) {
  std::array<int, kLetters> count{};
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') ++count[c - 'A'];
  }
  return count;
}

inline void pack(std::string_view word, const Layout& l, std::uint64_t* out) {
  for (char ch : word) {
    const int c = ch - 'A';
    out[l.unit[c]] += std::uint64_t{1} << l.shift[c];
  }
}

inline std::size_t hash_key(const std::uint64_t* key, int units) {
  std::uint64_t h = 0;
  for (int u = 0; u < units; ++u) h = (h ^ key[u]) * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

// The candidates of a search grouped by their letters: candidates with the same packed counts
// share a class, found again from a count by an open-addressed table.
struct LetterClasses {
  std::vector<std::uint32_t> id;       // each candidate's class
  std::vector<std::uint32_t> start;    // where each class's members begin, and one past the last
  std::vector<std::uint32_t> members;  // the candidates class by class, each class's in order
  std::vector<std::uint32_t> table;    // class id plus one by the hash of its letters; 0 free

  // From the candidates' packed counts, units machine words each.
  void build(const std::vector<std::uint64_t>& packed, int units) {
    const std::size_t n = packed.size() / static_cast<std::size_t>(units);
    std::size_t size = 64;
    while (size < n * 2) size *= 2;
    table.assign(size, 0);
    id.resize(n);
    std::vector<std::uint32_t> first_of, sizes;  // a class's first candidate, to compare keys with
    for (std::uint32_t c = 0; c < n; ++c) {
      const std::uint64_t* key = &packed[static_cast<std::size_t>(c) * units];
      for (std::size_t at = hash_key(key, units) & (size - 1);; at = (at + 1) & (size - 1)) {
        if (table[at] == 0) {
          table[at] = static_cast<std::uint32_t>(first_of.size() + 1);
          id[c] = static_cast<std::uint32_t>(first_of.size());
          first_of.push_back(c);
          sizes.push_back(1);
          break;
        }
        const std::uint32_t found = table[at] - 1;
        bool same = true;
        for (int u = 0; u < units; ++u) same &= key[u] == packed[static_cast<std::size_t>(first_of[found]) * units + u];
        if (same) {
          id[c] = found;
          ++sizes[found];
          break;
        }
      }
    }
    start.assign(first_of.size() + 1, 0);
    for (std::size_t k = 0; k < sizes.size(); ++k) start[k + 1] = start[k] + sizes[k];
    members.resize(n);
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::uint32_t c = 0; c < n; ++c) members[next[id[c]]++] = c;
  }

  std::size_t count() const { return start.empty() ? 0 : start.size() - 1; }

  // The class of the candidates whose letters are exactly key (N machine words), or -1.
  template <int N>
  std::int64_t find(const std::uint64_t* key, const std::vector<std::uint64_t>& packed) const {
    const std::size_t mask = table.size() - 1;
    for (std::size_t at = hash_key(key, N) & mask;; at = (at + 1) & mask) {
      const std::uint32_t found = table[at];
      if (found == 0) return -1;
      const std::uint64_t* other = &packed[static_cast<std::size_t>(members[start[found - 1]]) * N];
      bool same = true;
      for (int u = 0; u < N; ++u) same &= key[u] == other[u];
      if (same) return found - 1;
    }
  }
};

}  // namespace words::packing
