// The window's pure parts: cell sizes, the centred grid, the cursor's shapes, the blink clock, the palette.
#include <gtest/gtest.h>

#include <cmath>

#include "console/blink.h"
#include "window/window_layout.h"
#include "console/palette.h"

using console::BlinkClock;
using console::CursorShape;
using window::CellSize;
using window::FontDesign;
using window::PixelRect;

namespace {

constexpr FontDesign kVga{9, 16, true};
constexpr FontDesign kMda{9, 14, true};
constexpr FontDesign kOutline{602, 1000, false};  // DejaVu Sans Mono's proportions

}  // namespace

TEST(WindowLayout, BitmapDesignFillsTheWindowByWholeFactorsWhereTheyComeWithinAFewPerCent) {
  struct Case {
    int w, h;
    CellSize cell;
  };
  const Case cases[] = {
      {1440, 800, {18, 32}},   // exactly twice
      {1520, 830, {18, 32}},   // a smooth 33 would be 3 % larger: twice
      {1439, 800, {17, 31}},   // a pixel short of twice: smoothly scaled, not halved to once
      {1000, 600, {12, 22}},   // once would leave most of the window black
      {2000, 1300, {25, 45}},  // the width allows 2 whole, smoothly far more
      {2880, 1600, {36, 64}},  // a high-density drawable of the same window
      {720, 400, {9, 16}},
  };
  for (const Case& c : cases) EXPECT_EQ(window::fit_cell(kVga, c.w, c.h), c.cell) << c.w << "x" << c.h;
}

TEST(WindowLayout, BelowItsDesignSizeOrInOutlineTheGridFillsAsMuchAsItCan) {
  struct Case {
    FontDesign font;
    int w, h;
  };
  const Case cases[] = {{kVga, 700, 390}, {kVga, 320, 200}, {kOutline, 1500, 925}, {kOutline, 1000, 1000},
                        {kOutline, 3000, 500}, {kOutline, 640, 480}};
  for (const Case& c : cases) {
    const CellSize cell = window::fit_cell(c.font, c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_LE(cell.width * console::kCols, c.w);
    EXPECT_LE(cell.height * console::kRows, c.h);
    // One pixel taller, in the font's proportions, would not fit.
    const int taller_width = static_cast<int>(std::lround((cell.height + 1) * double(c.font.width) / c.font.height));
    EXPECT_TRUE((cell.height + 1) * console::kRows > c.h || taller_width * console::kCols > c.w);
    EXPECT_NEAR(double(cell.width) / cell.height, double(c.font.width) / c.font.height, 0.5 / cell.height);
  }
}

TEST(WindowLayout, OpensWithCells37HighOrTheNearestWholeMultipleShrunkToTheScreen) {
  const int big = 4000;
  EXPECT_EQ(window::opening_cell(kOutline, big, big).height, 37);
  EXPECT_EQ(window::opening_cell(kVga, big, big), (CellSize{18, 32})) << "37 is nearer 32 than 48";
  EXPECT_EQ(window::opening_cell(kMda, big, big), (CellSize{27, 42})) << "37 is nearer 42 than 28";
  // A 1366x768 screen less the window's frame: the outline font shrinks, the VGA font opens at a
  // whole multiple (the window is made to the grid; the user may make it larger).
  EXPECT_EQ(window::opening_cell(kOutline, 1334, 688).height, 27);
  EXPECT_EQ(window::opening_cell(kVga, 1334, 688), (CellSize{9, 16}));
}

TEST(WindowLayout, WholeScaleOnlyForBitmapDesignsAtEqualWholeFactors) {
  EXPECT_TRUE(window::whole_scale(kVga, {18, 32}));
  EXPECT_TRUE(window::whole_scale(kVga, {9, 16}));
  EXPECT_FALSE(window::whole_scale(kVga, {18, 48})) << "stretched: 2 across, 3 down";
  EXPECT_FALSE(window::whole_scale(kVga, {21, 37}));
  EXPECT_FALSE(window::whole_scale(kOutline, {602, 1000}));
}

TEST(WindowLayout, BetweenWholeFactorsABitmapDesignIsPaintedAtTheNextOneUp) {
  struct Case {
    FontDesign font;
    CellSize cell, painted;
  };
  const Case cases[] = {
      {kVga, {18, 32}, {18, 32}},     // a whole factor: painted as shown
      {kVga, {12, 22}, {18, 32}},     // 1000x560
      {kVga, {17, 31}, {18, 32}},     // a pixel short of twice
      {kVga, {25, 45}, {27, 48}},     // above twice
      {kVga, {19, 32}, {27, 48}},     // wider than twice: the next factor that covers both sides
      {kVga, {7, 12}, {9, 16}},       // below the design size: shrunk from once
      {kMda, {12, 20}, {18, 28}},
      {kOutline, {15, 25}, {15, 25}},  // an outline font is rendered at the cell's own size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window::painted_cell(c.font, c.cell), c.painted) << c.cell.width << "x" << c.cell.height;
  }
}

TEST(WindowLayout, GridIsCentredAndCellsAndCursorFallInIt) {
  const window::GridLayout g = window::fit_layout(kVga, 1500, 850);
  EXPECT_EQ(g.cell, (CellSize{18, 32}));
  EXPECT_EQ(g.origin_x, 30);
  EXPECT_EQ(g.origin_y, 25);
  EXPECT_EQ(g.cell_rect(1, 1), (PixelRect{0, 0, 18, 32}));
  EXPECT_EQ(g.cell_rect(25, 80), (PixelRect{79 * 18, 24 * 32, 18, 32}));
  EXPECT_EQ(g.cursor_rect(3, 2, CursorShape::Block), (PixelRect{18, 64, 18, 32}));
  EXPECT_EQ(g.cursor_rect(3, 2, CursorShape::Underline), (PixelRect{18, 80, 18, 16})) << "the lower half";
  const window::GridLayout odd = window::fit_layout(kOutline, 80 * 22, 25 * 37);
  EXPECT_EQ(odd.cursor_rect(1, 1, CursorShape::Underline), (PixelRect{0, 18, 22, 19}));
}

TEST(WindowBlink, CursorChangesEvery8VgaFramesTextEvery16) {
  EXPECT_EQ(BlinkClock::phase(BlinkClock::Millis{0}), (BlinkClock::Phase{true, true}));
  EXPECT_EQ(BlinkClock::phase(BlinkClock::Millis{120}), (BlinkClock::Phase{true, false}));   // frame 8
  EXPECT_EQ(BlinkClock::phase(BlinkClock::Millis{235}), (BlinkClock::Phase{false, true}));   // frame 16
  EXPECT_EQ(BlinkClock::phase(BlinkClock::Millis{350}), (BlinkClock::Phase{false, false}));  // frame 24
  EXPECT_EQ(BlinkClock::phase(BlinkClock::Millis{460}), (BlinkClock::Phase{true, true}));    // frame 32
}

TEST(WindowBlink, TheWaitEndsAtTheNextChangeThatShowsAndNotBefore) {
  using M = BlinkClock::Millis;
  EXPECT_EQ(BlinkClock::next_change(M{0}, false, false), std::nullopt) << "nothing blinks: no wake-up";
  struct Need {
    bool text, cursor;
  };
  for (const Need need : {Need{true, false}, Need{false, true}, Need{true, true}}) {
    for (int t = 0; t < 2000; t += 7) {
      const M next = *BlinkClock::next_change(M{t}, need.text, need.cursor);
      ASSERT_GT(next.count(), t);
      const auto shown = [&](M at) {
        const BlinkClock::Phase p = BlinkClock::phase(at);
        return std::pair{need.text && p.text_on, need.cursor && p.cursor_on};
      };
      EXPECT_NE(shown(next), shown(next - M{1})) << "at " << t << ": the wake-up comes after the change";
      for (M m{t}; m < next - M{1}; m += M{1}) ASSERT_EQ(shown(m), shown(M{t})) << "a change missed before " << next.count();
    }
  }
}

TEST(WindowPalette, ProgramColoursAreThePcOrderNotAnsi) {
  EXPECT_EQ(console::vga_color(1), (console::Rgb{0x00, 0x00, 0xAA})) << "blue";
  EXPECT_EQ(console::vga_color(4), (console::Rgb{0xAA, 0x00, 0x00})) << "red";
  EXPECT_EQ(console::vga_color(6), (console::Rgb{0xAA, 0x55, 0x00})) << "brown, not dark yellow";
  EXPECT_EQ(console::vga_color(14), (console::Rgb{0xFF, 0xFF, 0x55})) << "yellow";
  EXPECT_EQ(console::vga_color(9), (console::Rgb{0x55, 0x55, 0xFF})) << "light blue";
}
