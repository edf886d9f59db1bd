// The page's painter: cells drawn with their glyph in the VGA's colours, only what changed, blink,
// and the cursor's two shapes.
#include "web/web_painter.h"

#include <gtest/gtest.h>

#include "console/palette.h"

using namespace console;
using namespace web;

namespace {

// Glyphs of 9 by 16 where 'X' fills its left column and its top row, '#' fills the whole cell,
// and every other character is blank.
GlyphBitmaps test_glyphs() {
  GlyphBitmaps g;
  g.rows.assign(256 * 16, 0);
  for (int y = 0; y < 16; ++y) {
    g.rows[static_cast<std::size_t>('X' * 16 + y)] = y == 0 ? 0x1FF : 0x001;
    g.rows[static_cast<std::size_t>('#' * 16 + y)] = 0x1FF;
  }
  return g;
}

Rgb pixel(const PagePainter& p, int x, int y) {
  const auto* px = &p.pixels()[static_cast<std::size_t>((y * p.width() + x) * 4)];
  EXPECT_EQ(px[3], 255);
  return {px[0], px[1], px[2]};
}

// The cell's pixels as a picture: F for the foreground, . for the background, ? for anything else.
std::string cell_picture(const PagePainter& p, int row, int col, Rgb fg, Rgb bg) {
  std::string out;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      const Rgb c = pixel(p, (col - 1) * 9 + x, (row - 1) * 16 + y);
      out += c == fg ? 'F' : c == bg ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

std::string picture_of(int fill_from_row, bool glyph_x) {
  std::string out;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) out += y >= fill_from_row || (glyph_x && (y == 0 || x == 0)) ? 'F' : '.';
    out += '\n';
  }
  return out;
}

constexpr BlinkClock::Phase kAllOn{true, true};
constexpr BlinkClock::Phase kTextOff{false, true};
constexpr BlinkClock::Phase kCursorOff{true, false};

}  // namespace

TEST(WebPainter, ACellShowsItsGlyphInItsColoursInThePcOrder) {
  PagePainter painter(test_glyphs());
  ASSERT_EQ(painter.width(), 720);
  ASSERT_EQ(painter.height(), 400);
  Screen s;
  s.color(4, 1);  // red on blue: the PC's numbers, not ANSI's
  s.locate(3, 5);
  s.print("X");
  const PaintedArea first = painter.paint(s, kAllOn);
  EXPECT_EQ(first, (PaintedArea{0, 0, 720, 400})) << "the first frame is painted whole";
  EXPECT_EQ(vga_color(4), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(cell_picture(painter, 3, 5, vga_color(4), vga_color(1)), picture_of(16, true));
  EXPECT_EQ(pixel(painter, 0, 0), vga_color(0)) << "the rest of the screen is black";
}

TEST(WebPainter, OnlyTheCellsThatChangedArePaintedAgain) {
  PagePainter painter(test_glyphs());
  Screen s;
  painter.paint(s, kAllOn);
  EXPECT_TRUE(painter.paint(s, kAllOn).empty()) << "nothing changed";
  s.locate(10, 20);
  s.print("X");
  s.locate(12, 30);
  s.print("#");
  EXPECT_EQ(painter.paint(s, kAllOn), (PaintedArea{19 * 9, 9 * 16, 11 * 9, 3 * 16}))
      << "the rectangle around both";
  // A character changed for another that looks the same (both blank) paints nothing.
  s.locate(1, 1);
  s.print("a");
  EXPECT_TRUE(painter.paint(s, kAllOn).empty());
}

TEST(WebPainter, BlinkingTextHidesInItsBackgroundAndOnlyItsPhaseRepaints) {
  PagePainter painter(test_glyphs());
  Screen s;
  painter.paint(s, kAllOn);
  EXPECT_TRUE(painter.paint(s, kTextOff).empty()) << "with nothing blinking the text phase changes nothing";
  EXPECT_FALSE(painter.blinking());
  s.color(14 + 16, 4);
  s.locate(25, 43);
  s.print("X");
  s.locate(25, 44);
  s.print(" ");  // blinks, but shows nothing
  painter.paint(s, kAllOn);
  EXPECT_TRUE(painter.blinking());
  EXPECT_EQ(cell_picture(painter, 25, 43, vga_color(14), vga_color(4)), picture_of(16, true));
  EXPECT_EQ(painter.paint(s, kTextOff), (PaintedArea{42 * 9, 24 * 16, 9, 16}));
  EXPECT_EQ(cell_picture(painter, 25, 43, vga_color(14), vga_color(4)), picture_of(16, false));
}

TEST(WebPainter, TheCursorFillsTheLowerHalfOrTheWholeCellInTheCellsForeground) {
  PagePainter painter(test_glyphs());
  Screen s;
  s.color(10, 1);
  s.locate(5, 7);
  s.print("X");
  s.locate(5, 7);
  s.show_cursor(true);
  painter.paint(s, kAllOn);
  EXPECT_EQ(cell_picture(painter, 5, 7, vga_color(10), vga_color(1)), picture_of(8, true))
      << "insert: lower half";
  EXPECT_EQ(painter.paint(s, kCursorOff), (PaintedArea{6 * 9, 4 * 16, 9, 16}));
  EXPECT_EQ(cell_picture(painter, 5, 7, vga_color(10), vga_color(1)), picture_of(16, true)) << "blinked off";
  s.cursor_shape(console::CursorShape::Block);
  painter.paint(s, kAllOn);
  EXPECT_EQ(cell_picture(painter, 5, 7, vga_color(10), vga_color(1)), picture_of(0, false))
      << "swap: whole cell";
  s.show_cursor(false);
  painter.paint(s, kAllOn);
  EXPECT_EQ(cell_picture(painter, 5, 7, vga_color(10), vga_color(1)), picture_of(16, true)) << "hidden";
}

TEST(WebPainter, ACursorPastColumn80ShowsOnColumn80) {
  PagePainter painter(test_glyphs());
  Screen s;
  s.locate(2, 80);
  s.print("a");  // a blank glyph: only the cursor can fill the cell
  ASSERT_EQ(s.cursor().col, 81);
  s.show_cursor(true);
  s.cursor_shape(console::CursorShape::Block);
  painter.paint(s, kAllOn);
  EXPECT_EQ(cell_picture(painter, 2, 80, vga_color(7), vga_color(0)), picture_of(0, false));
}
