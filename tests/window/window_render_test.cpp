// The window's pixels: the start screen read back cell by cell against the font's own glyphs and
// the VGA palette, blink phases, the cursor's shapes, only changed cells painted, a resized window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "window_support.h"

using console::BlinkClock;
using window::WindowConsole;
using window_test::argb;

namespace {

// Runs the program in a window in folder; at_wait sees the window at each key wait (counted from
// 0) and says whether to go on. When it says no, the window's close button ends the run.
int run_program(const std::string& folder, const std::function<bool(WindowConsole&, int)>& at_wait) {
  return window_test::in_window([&](WindowConsole& con) {
    int waits = 0;
    con.set_on_wait([&] {
      if (!at_wait(con, waits++)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    });
    return window_test::run_program_in(con, folder);
  });
}

// True when the cell shows its glyph in this phase: not blank in the font, not in its background
// colour, not a blinking cell in the off phase.
bool glyph_shown(const console::Cell& c, const window_test::FontMasks& masks, bool text_on) {
  bool drawn = false;
  for (int y = 0; y < 16 && !drawn; ++y) {
    for (int x = 0; x < 9 && !drawn; ++x) drawn = masks.draws(c.ch, x, y, 1);
  }
  return drawn && (c.fg & 15) != (c.bg & 15) && (text_on || !c.blink);
}

// Every pixel of every cell against the font's own glyph in the cell's colours; returns the
// cells that differ, as "row,col" (empty when the frame is right).
std::vector<std::string> wrong_cells(const WindowConsole::Frame& f, const console::Screen& screen,
                                     const window::GridLayout& g, const window_test::FontMasks& masks,
                                     int scale, bool text_on) {
  std::vector<std::string> wrong;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& c = screen.at(row, col);
      const bool shown = glyph_shown(c, masks, text_on);
      const window::PixelRect r = g.cell_rect(row, col);
      bool ok = true;
      for (int y = 0; y < r.h && ok; ++y) {
        for (int x = 0; x < r.w && ok; ++x) {
          const std::uint32_t want = shown && masks.draws(c.ch, x, y, scale) ? argb(c.fg) : argb(c.bg);
          ok = (f.at(g.origin_x + r.x + x, g.origin_y + r.y + y) | 0xFF000000u) == want;
        }
      }
      if (!ok) wrong.push_back(std::to_string(row) + "," + std::to_string(col));
    }
  }
  return wrong;
}

// A row as read back from the pixels: each cell's glyph, found among the font's 256 by its shape.
std::string read_row(const WindowConsole::Frame& f, const console::Screen& screen,
                     const window::GridLayout& g, const window_test::FontMasks& masks, int scale, int row) {
  std::string text;
  for (int col = 1; col <= console::kCols; ++col) {
    const window::PixelRect r = g.cell_rect(row, col);
    const auto readings = masks.read(f, g.origin_x + r.x, g.origin_y + r.y, scale);
    const char model = static_cast<char>(screen.at(row, col).ch);
    char seen = '?';
    for (const auto& reading : readings) {
      // Glyphs drawn alike (the blanks 0, 32 and 255) are told apart by the model, and only so.
      if (std::find(reading.glyphs.begin(), reading.glyphs.end(), static_cast<unsigned char>(model)) != reading.glyphs.end()) seen = model;
      else if (seen == '?' && !reading.glyphs.empty()) seen = static_cast<char>(reading.glyphs.front());
    }
    text += seen;
  }
  return text;
}

}  // namespace

TEST(WindowRender, StartScreenReadsBackCellByCellInTheFontsGlyphsAndTheVgaColours) {
  RL_NEED_FONT();
  window_test::TempFolder dir;
  bool seen = false;
  run_program(dir.path(), [&](WindowConsole& con, int) {
    seen = true;
    const window::GridLayout& g = con.layout();
    const window::FontDesign d = con.font().design();
    EXPECT_TRUE(window::whole_scale(d, g.cell)) << "the VGA font at a whole multiple";
    const int scale = g.cell.height / d.height;
    const window_test::FontMasks masks(con.font().path(), d);
    EXPECT_TRUE(masks.ok());
    const console::Screen& s = con.screen();
    EXPECT_NE(console::cp437_to_utf8(s.row_text(1)).find("R O T A L E T T E R I N O"), std::string::npos);

    const WindowConsole::Frame on = con.snapshot({true, true});
    EXPECT_EQ(wrong_cells(on, s, g, masks, scale, true), std::vector<std::string>{});
    for (int row = 1; row <= console::kRows; ++row) {
      EXPECT_EQ(read_row(on, s, g, masks, scale, row), s.row_text(row)) << "row " << row;
    }
    // The banner, white on blue, as the PC showed it: blue is 0x0000AA, not ANSI's red.
    const window::PixelRect banner = g.cell_rect(1, 1);
    EXPECT_EQ(on.at(g.origin_x + banner.x, g.origin_y + banner.y), 0xFF0000AAu);
    const WindowConsole::Frame off = con.snapshot({false, true});
    EXPECT_EQ(wrong_cells(off, s, g, masks, scale, false), std::vector<std::string>{});
    EXPECT_STREQ(SDL_GetWindowTitle(con.window()), "ROTALETTERINO V 1.4");
    return false;
  });
  EXPECT_TRUE(seen) << "the program never waited for a key";
}

TEST(WindowRender, BlinkPhasesDifferOnlyInBlinkingCells) {
  RL_NEED_FONT();
  window_test::TempFolder dir;
  run_program(dir.path(), [&](WindowConsole& con, int) {
    const window::GridLayout& g = con.layout();
    const window_test::FontMasks masks(con.font().path(), con.font().design());
    const WindowConsole::Frame on = con.snapshot({true, false});
    const WindowConsole::Frame off = con.snapshot({false, false});
    int blinking = 0;
    for (int row = 1; row <= console::kRows; ++row) {
      for (int col = 1; col <= console::kCols; ++col) {
        const console::Cell& c = con.screen().at(row, col);
        const bool blinks = c.blink && glyph_shown(c, masks, true);
        blinking += blinks;
        const window::PixelRect r = g.cell_rect(row, col);
        bool differs = false;
        for (int y = 0; y < r.h && !differs; ++y) {
          for (int x = 0; x < r.w && !differs; ++x) {
            const int px = g.origin_x + r.x + x, py = g.origin_y + r.y + y;
            differs = on.at(px, py) != off.at(px, py);
          }
        }
        EXPECT_EQ(differs, blinks) << "cell " << row << "," << col;
      }
    }
    EXPECT_GT(blinking, 20) << "the start screen's banner blinks";
    EXPECT_EQ(on.pixels.size(), off.pixels.size());
    return false;
  });
}

TEST(WindowRender, CursorIsTheLowerHalfOrTheWholeCellInTheCellsColourAndBlinks) {
  RL_NEED_FONT();
  window_test::in_window([](WindowConsole& con) {
    console::Screen& s = con.screen();
    const window::GridLayout& g = con.layout();
    s.color(14, 1);
    s.locate(5, 10);
    s.print("A");
    s.locate(5, 10);
    s.show_cursor(true);

    // The pixels that differ between the cursor's on and off phases, and their colour.
    const auto cursor_pixels = [&](int color) {
      const WindowConsole::Frame on = con.snapshot({true, true});
      const WindowConsole::Frame off = con.snapshot({true, false});
      window::PixelRect box{on.width, on.height, 0, 0};
      int count = 0;
      for (int y = 0; y < on.height; ++y) {
        for (int x = 0; x < on.width; ++x) {
          if (on.at(x, y) == off.at(x, y)) continue;
          ++count;
          EXPECT_EQ(on.at(x, y) | 0xFF000000u, argb(color)) << "the cursor in the colour of the cell's letter";
          box.x = std::min(box.x, x), box.y = std::min(box.y, y);
          box.w = std::max(box.w, x + 1), box.h = std::max(box.h, y + 1);
        }
      }
      return std::pair{window::PixelRect{box.x, box.y, box.w - box.x, box.h - box.y}, count};
    };
    const auto at_grid = [&](window::PixelRect r) {
      r.x += g.origin_x;
      r.y += g.origin_y;
      return r;
    };

    s.cursor_shape(console::CursorShape::Underline);  // insert/delete
    auto [under, under_count] = cursor_pixels(14);
    const window::PixelRect lower = at_grid(g.cursor_rect(5, 10, console::CursorShape::Underline));
    EXPECT_EQ(under, lower);
    EXPECT_GT(under_count, 0);

    s.cursor_shape(console::CursorShape::Block);  // swap/move
    auto [block, block_count] = cursor_pixels(14);
    EXPECT_EQ(block, at_grid(g.cell_rect(5, 10)));
    EXPECT_GT(block_count, under_count);

    s.show_cursor(false);
    EXPECT_EQ(cursor_pixels(14).second, 0) << "hidden: nothing blinks";

    s.color(7, 0);
    s.locate(7, 1);
    s.print(std::string(80, 'x'));  // the cursor waits in column 81: it shows on column 80
    s.color(12, 0);
    s.locate(7, 80);
    s.print("y");
    s.show_cursor(true);
    EXPECT_EQ(cursor_pixels(12).first, at_grid(g.cell_rect(7, 80)));
    return 0;
  });
}

TEST(WindowRender, OnlyTheCellsThatChangedArePaintedAgain) {
  RL_NEED_FONT();
  window_test::in_window([](WindowConsole& con) {
    console::Screen& s = con.screen();
    s.print("A");
    window_test::push(window_test::typed("x"));
    EXPECT_EQ(con.wait_key(), (console::Key{console::KeyName::Character, 'x'}));
    EXPECT_EQ(con.cells_painted(), console::kRows * console::kCols) << "the first frame is painted whole";
    s.locate(3, 3);
    s.print("BC");
    window_test::push(window_test::typed("x"));
    con.wait_key();
    EXPECT_EQ(con.cells_painted(), 2);
    return 0;
  });
}

TEST(WindowRender, AResizedWindowScalesTheGridByWholeFactorsAndCentresIt) {
  RL_NEED_FONT();
  window_test::in_window([](WindowConsole& con) {
    console::Screen& s = con.screen();
    s.color(15, 4);
    s.locate(1, 1);
    s.print("Ciao \x8A \xC9\xCD\xBB");  // letters, an accented one, box drawing
    SDL_SetWindowSize(con.window(), 1500, 850);
    window_test::push(window_test::typed("x"));
    con.wait_key();
    const window::GridLayout& g = con.layout();
    EXPECT_EQ(g.cell, (window::CellSize{18, 32}));
    EXPECT_EQ(g.origin_x, 30);
    EXPECT_EQ(g.origin_y, 25);
    const WindowConsole::Frame f = con.snapshot({true, true});
    EXPECT_EQ(f.width, 1500);
    EXPECT_EQ(f.height, 850);
    if (f.width != 1500 || f.height != 850) return 1;
    const window_test::FontMasks masks(con.font().path(), con.font().design());
    EXPECT_EQ(wrong_cells(f, s, g, masks, 2, true), std::vector<std::string>{}) << "every font pixel a 2x2 block";
    for (const auto& [x, y] : {std::pair{0, 0}, {29, 400}, {1470, 849}, {700, 24}, {700, 825}}) {
      EXPECT_EQ(f.at(x, y) | 0xFF000000u, 0xFF000000u) << "black around the grid at " << x << "," << y;
    }
    return 0;
  });
}

// Between whole factors the grid fills the window and stays crisp: the grid a whole multiple of
// the font, shrunk onto the window, and not the font stretched into each cell.
TEST(WindowRender, BetweenWholeFactorsEveryPixelInsideAFontPixelKeepsItsColour) {
  RL_NEED_FONT();
  window_test::in_window([](WindowConsole& con) {
    console::Screen& s = con.screen();
    s.color(15, 1);
    s.clear_screen();
    s.color(31, 4);  // blinking
    s.print("Perch\x82 l'et\x85 \xC9\xCD\xBB \xB0\xB1\xB2\xDB");  // letters, accents, box drawing, shades
    s.locate(12, 30);
    s.color(14, 0);
    s.print("gatto @&S \x15\xAE\xAF");
    s.locate(25, 70);
    s.color(12, 7);
    s.print("(F1=HELP)");
    const window::FontDesign d = con.font().design();
    const window_test::FontMasks masks(con.font().path(), d);
    EXPECT_TRUE(masks.ok());
    // A laptop's window, one a little more than once the font, and one above twice it.
    for (const auto& [width, height] : {std::pair{1000, 560}, {800, 450}, {1800, 1000}}) {
      SDL_SetWindowSize(con.window(), width, height);
      window_test::push(window_test::typed("x"));
      con.wait_key();
      const window::GridLayout& g = con.layout();
      const std::string size = std::to_string(width) + "x" + std::to_string(height);
      EXPECT_FALSE(window::whole_scale(d, g.cell)) << size;
      EXPECT_EQ(g, window::fit_layout(d, width, height)) << size << ": the grid fills the window";
      for (const bool text_on : {true, false}) {
        const WindowConsole::Frame f = con.snapshot({text_on, false});
        EXPECT_EQ(f.width, width);
        if (f.width != width) return 1;
        EXPECT_EQ(window_test::blurred_cells(f, s, g, masks, d, text_on), std::vector<std::string>{})
            << size << ", text " << (text_on ? "shown" : "hidden");
      }
    }
    // Cells changed after the frame, brought to the window alone, are as crisp as a whole frame.
    s.color(15, 1);
    s.clear_screen();
    s.print("fisso");
    window_test::push(window_test::typed("x"));
    con.wait_key();
    s.locate(7, 33);
    s.color(10, 5);
    s.print("citt\x85 \xB1\xDB\xCD");
    window_test::push(window_test::typed("x"));
    con.wait_key();
    EXPECT_FALSE(con.last_shown().whole) << "only the changed cells are sent";
    EXPECT_EQ(window_test::blurred_cells(con.pixels(), s, con.layout(), masks, d, true), std::vector<std::string>{});
    return 0;
  });
}

TEST(WindowRender, FramesSentInPartsAddUpToTheWholeFrame) {
  RL_NEED_FONT();
  window_test::in_window([](WindowConsole& con) {
    console::Screen& s = con.screen();
    // What the display holds: the whole window when sent whole, else the rectangles sent.
    WindowConsole::Frame display;
    int parts = 0;
    auto show = [&](const std::function<void()>& change) {
      change();
      window_test::push(window_test::typed("x"));
      con.wait_key();
      const WindowConsole::Shown& shown = con.last_shown();
      const WindowConsole::Frame now = con.pixels();
      if (shown.whole || display.pixels.empty()) {
        display = now;
        return;
      }
      ++parts;
      for (const window::PixelRect& r : shown.damage) {
        for (int y = r.y; y < r.y + r.h; ++y) {
          for (int x = r.x; x < r.x + r.w; ++x) {
            display.pixels[static_cast<std::size_t>(y * display.width + x)] = now.at(x, y);
          }
        }
      }
    };
    show([&] {
      s.color(15, 1);
      s.clear_screen();
      s.color(31, 4);  // blinking
      s.print("LAMPEGGIA");
    });
    show([&] {
      s.color(14, 1);
      s.locate(10, 20);
      s.print("Ciao");
      s.show_cursor(true);
    });
    // The cursor from cell to cell, in both of its blink phases: each cell it leaves is drawn again.
    for (int step = 0; step < 12; ++step) {
      SDL_Delay(40);
      show([&] {
        s.locate(5 + step, 10 + 3 * step);
        if (step == 6) s.cursor_shape(console::CursorShape::Block);  // a block from here on
      });
    }
    show([&] {
      s.print("!");
      s.show_cursor(false);
    });
    EXPECT_GT(parts, 0) << "no frame was sent in parts";
    const WindowConsole::Frame whole = con.snapshot(con.last_shown().phase);
    EXPECT_EQ(display.width, whole.width);
    EXPECT_EQ(display.height, whole.height);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < whole.pixels.size() && i < display.pixels.size(); ++i) wrong += display.pixels[i] != whole.pixels[i];
    EXPECT_EQ(wrong, 0u) << "pixels the display holds that the whole frame does not";
    return 0;
  });
}
