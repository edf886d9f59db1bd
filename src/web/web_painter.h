// The page's painter: the cell model drawn with a bitmap font into the pixels of the page's canvas,
// only the cells whose look changed, the cursor with them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/blink.h"
#include "console/screen.h"

namespace web {

// The 256 glyphs of a bitmap font, one bit a pixel: bit x of a row is the pixel in column x.
struct GlyphBitmaps {
  int width = 9;
  int height = 16;
  std::vector<std::uint16_t> rows;  // 256 glyphs of height rows, glyph after glyph

  bool usable() const {
    return width >= 1 && width <= 16 && height >= 1 && height <= 64 &&
           rows.size() == 256u * static_cast<std::size_t>(height);
  }
  bool pixel(std::uint8_t ch, int x, int y) const {
    return (rows[static_cast<std::size_t>(ch) * static_cast<std::size_t>(height) +
                 static_cast<std::size_t>(y)] >>
            x) &
           1;
  }
};

// The pixels that changed, in the canvas's own pixels; empty when none did.
struct PaintedArea {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w == 0 || h == 0; }
  friend bool operator==(const PaintedArea&, const PaintedArea&) = default;
};

class PagePainter {
 public:
  // The glyphs must be usable().
  explicit PagePainter(GlyphBitmaps glyphs);

  int width() const { return glyphs_.width * console::kCols; }
  int height() const { return glyphs_.height * console::kRows; }
  int cell_width() const { return glyphs_.width; }
  int cell_height() const { return glyphs_.height; }

  // Paints every cell that looks different in this blink phase than when last painted; returns
  // the rectangle around them.
  PaintedArea paint(const console::Screen& screen, console::BlinkClock::Phase phase);
  // The frame, row after row, one pixel in four bytes R, G, B, A (the canvas's ImageData).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // True when a cell painted last time blinks and shows something, so that the text's phase matters.
  bool blinking() const { return blinking_cells_ > 0; }

 private:
  // What decides whether a cell must be painted again.
  struct Look {
    std::uint8_t ch = 0;
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    bool glyph = false;       // the glyph drawn (not blinked off, not in its background colour)
    std::uint8_t cursor = 0;  // 0 none, 1 the lower half, 2 the whole cell
    friend bool operator==(const Look&, const Look&) = default;
  };
  void paint_cell(int row, int col, const Look& look);

  GlyphBitmaps glyphs_;
  std::array<bool, 256> blank_{};
  std::vector<std::uint8_t> pixels_;
  std::array<Look, console::kRows * console::kCols> painted_{};
  bool painted_valid_ = false;
  int blinking_cells_ = 0;
};

}  // namespace web
