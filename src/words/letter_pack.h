// Letter counts packed into machine words, a field for each letter with a guard bit above it, so
// that whether a word fits a pool is one subtraction a machine word.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

}  // namespace words::packing
