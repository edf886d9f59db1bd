// What a terminal shows (cells, cursor, pen, as libvterm reads them back) and what each control
// sequence that changes it costs in bytes: shared by the reference encoding and the search for
// the fewest bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bench {

// What the terminal shows of one cell, and the pen it writes with.
struct Attr {
  int fg = -1;  // colour index 0-15, -1 for the terminal's default
  int bg = -1;
  bool blink = false;
  bool bold = false;
  friend bool operator==(const Attr&, const Attr&) = default;
};
struct ShownCell {
  std::uint32_t ch = ' ';
  Attr attr;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};
struct Snapshot {
  std::array<ShownCell, 25 * 80> cells{};
  int row = 1, col = 1;  // cursor, from 1
  bool cursor_visible = true;
  Attr pen;
  const ShownCell& at(int r, int c) const { return cells[static_cast<std::size_t>((r - 1) * 80 + (c - 1))]; }
};

inline int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// CSI n and a final byte; the number left out where it is 1.
inline int csi_bytes(int n) { return n == 1 ? 3 : 3 + digits(n); }

// CSI row;col H in its shortest form.
inline int cup_bytes(int r, int c) {
  if (r == 1 && c == 1) return 3;
  return 3 + digits(r) + (c == 1 ? 0 : 1 + digits(c));
}

inline int sgr_fg(int i) { return i < 0 ? 39 : i < 8 ? 30 + i : 90 + i - 8; }
inline int sgr_bg(int i) { return i < 0 ? 49 : i < 8 ? 40 + i : 100 + i - 8; }

// CSI params m with only the parameters that differ from the pen.
inline int sgr_bytes(const Attr& from, const Attr& to) {
  std::vector<int> params;
  if (from.bold != to.bold) params.push_back(to.bold ? 1 : 22);
  if (from.blink != to.blink) params.push_back(to.blink ? 5 : 25);
  if (from.fg != to.fg) params.push_back(sgr_fg(to.fg));
  if (from.bg != to.bg) params.push_back(sgr_bg(to.bg));
  if (params.empty()) return 0;
  int n = 3 + static_cast<int>(params.size()) - 1;
  for (int p : params) n += digits(p);
  return n;
}

inline int utf8_bytes(std::uint32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

}  // namespace bench
