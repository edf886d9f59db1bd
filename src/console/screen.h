// The 80 by 25 cell model of the text console and its print rules.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/colors.h"

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kTextRows = 24;  // rows 1-24 scroll; row 25 never does

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-15
  bool blink = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The colours a cell was printed in, to print in them again.
inline Colors colors_of(const Cell& c) {
  return {c.fg + (c.blink ? 16 : 0), c.bg};
}

// A cell's four bytes as one word, and back: compared and filled a word at a time. (memcpy, which
// compilers turn into a plain load, where the web build's library has no std::bit_cast.)
static_assert(sizeof(Cell) == 4 && std::is_trivially_copyable_v<Cell>);
inline std::uint32_t cell_bits(const Cell& c) {
  std::uint32_t v;
  std::memcpy(&v, &c, sizeof v);
  return v;
}
inline Cell cell_from_bits(std::uint32_t v) {
  Cell c;
  std::memcpy(static_cast<void*>(&c), &v, sizeof c);
  return c;
}

enum class CursorShape { Underline, Block };

struct Cursor {
  int row = 1;
  int col = 1;  // 81 after a character was written in column 80 without a line end
  bool visible = false;
  CursorShape shape = CursorShape::Underline;
};

// Rows and columns count from 1, as in the program.
class Screen {
 public:
  Screen() { reset(); }

  // Blank screen, colour 7 on 0, cursor at row 1 column 1, hidden.
  void reset();

  // Foreground 0-15, plus 16 for blinking; background 0-15.
  void color(int fg, int bg);
  // The colours of a role (console/colors.h).
  void color(Colors c) { color(c.fg, c.bg); }
  int foreground() const { return fg_ + (blink_ ? 16 : 0); }
  int background() const { return bg_; }
  Colors colors() const { return {foreground(), background()}; }

  void locate(int row, int col);
  void show_cursor(bool visible) {
    cursor_.visible = visible;
    ++generation_;
  }
  // The cursor's shape: the underline of typing in place, the full block of a pointer.
  void cursor_shape(CursorShape shape);
  const Cursor& cursor() const { return cursor_; }

  // Prints text at the cursor without a line end. A text that would pass column 80 while the
  // cursor is not in column 1 starts on the next row; a longer one wraps at column 80.
  void print(std::string_view text);
  // Ends the line: the cursor goes to column 1 of the next row; on row 24 rows 1-24 scroll.
  void newline();
  void print_line(std::string_view text) {
    print(text);
    newline();
  }
  // Prints a number as the console does: a blank or "-", the digits, one blank.
  void print_number(long long n) { print(number_cells(n)); }

  // A number made text: a leading blank (or "-") and the digits.
  static std::string number_text(long long n);
  // A number as printed: number_text and one trailing blank.
  static std::string number_cells(long long n) { return number_text(n) + " "; }

  // Rows 1-25 take the current colours; cursor to row 1, column 1.
  void clear_screen();
  // Rows 1-24 only; cursor to row 1, column 1.
  void clear_text_area();

  // The code page 437 byte shown at a cell.
  std::uint8_t read(int row, int col) const { return at(row, col).ch; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  // The 80 characters of a row, as code page 437 bytes.
  std::string row_text(int row) const;

  // Counts every change to the cells or the cursor, so a presenter can tell whether to redraw.
  std::uint64_t generation() const { return generation_; }
  // Moves whenever a row's cells may have changed (rows from 1): a presenter compares only the
  // rows whose count moved. Text printed over the same text leaves it where it was.
  std::uint32_t row_version(int row) const { return row_versions_[static_cast<std::size_t>(row - 1)]; }

 private:
  static std::size_t index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
  }
  void scroll_text_area();
  void fill_rows(int first, int last);

  std::array<Cell, kRows * kCols> cells_{};
  Cursor cursor_{};
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  bool blink_ = false;
  std::uint64_t generation_ = 0;
  std::array<std::uint32_t, kRows> row_versions_{};
};

}  // namespace console
