// The window on a real X server (Xvfb), which draws it from the images of both blink phases it
// keeps: the window's pixels read back from the server against the painter's own frame of the
// same screen, cell by cell, in every phase of the text and the cursor; a blink that sends no
// image; after changes, a resize, an exposure; and a server that refuses the images.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "window_children.h"
#include "window_support.h"
#include "window_x11_server.h"

using console::BlinkClock;
using window::WindowConsole;
using window_test::server_pixels;

namespace {

// Where the server's pixels, a part of the window from (left, top), differ from the painter's
// frame of the whole window: the cells as "row,col", and the black around the grid.
std::vector<std::string> differences(const WindowConsole::Frame& server, const WindowConsole::Frame& painter,
                                     const window::GridLayout& g, int left = 0, int top = 0) {
  if (server.pixels.empty()) return {"no pixels from the server"};
  std::set<std::pair<int, int>> cells;
  bool around = false;
  for (int y = 0; y < server.height; ++y) {
    for (int x = 0; x < server.width; ++x) {
      const int wx = left + x, wy = top + y;
      if ((server.at(x, y) | 0xFF000000u) == (painter.at(wx, wy) | 0xFF000000u)) continue;
      const int gx = wx - g.origin_x, gy = wy - g.origin_y;
      if (gx < 0 || gy < 0 || gx >= g.width() || gy >= g.height()) {
        around = true;
      } else {
        cells.insert({gy / g.cell.height + 1, gx / g.cell.width + 1});
      }
    }
  }
  std::vector<std::string> out;
  for (const auto& [row, col] : cells) out.push_back(std::to_string(row) + "," + std::to_string(col));
  if (around) out.push_back("around the grid");
  return out;
}

const BlinkClock::Phase kPhases[] = {{true, true}, {true, false}, {false, true}, {false, false}};

std::string phase_name(BlinkClock::Phase p) {
  return std::string("text ") + (p.text_on ? "shown" : "hidden") + ", cursor " + (p.cursor_on ? "shown" : "hidden");
}

// Blinking text beside steady text, with blanks between its letters; blinking cells that never
// show (a blank, a letter in its background colour); box drawing, an accented letter; the cursor
// on a blinking letter.
void draw_fixture(console::Screen& s) {
  s.color(15, 1);
  s.clear_screen();
  s.locate(1, 1);
  s.color(31, 4);  // blinking white on red
  s.print("LAMPEGGIA");
  s.color(14, 1);
  s.print(" fisso ");
  s.color(26, 0);  // blinking light green
  s.print("a b  c");
  s.color(17, 1);  // blinking blue on blue: nothing to show in either phase
  s.print("nascosto");
  s.locate(12, 30);
  s.color(7, 0);
  s.print("\xC9\xCD\xBB Citt\x85 \xDB\xB1");
  s.locate(25, 70);
  s.color(28, 3);
  s.print("(F1=HELP)");
  s.locate(1, 4);
  s.cursor_shape(console::CursorShape::Underline);
  s.show_cursor(true);
}

class WindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!window_test::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    RL_NEED_FONT();
    server_ = std::make_unique<window_test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  }

  // Runs body in a window on the test's X server, drawn as it is for a user: SDL's software
  // renderer into the window's surface, the renderer SDL_RENDER_DRIVER does not choose.
  void in_x_window(const std::function<void(WindowConsole&)>& body) {
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("ROTALETTERINO_FONT");
    const int code = console::run_on_console([&](console::Console& con) {
      body(dynamic_cast<WindowConsole&>(con));
      return 0;
    });
    EXPECT_EQ(code, 0) << "the window did not open";
  }

  // Shows a frame in the phase and compares what the server holds with the painter's frame.
  static void expect_shown_as_painted(WindowConsole& con, BlinkClock::Phase phase, const std::string& when) {
    con.show(phase);
    EXPECT_TRUE(con.last_shown().on_server) << when;
    const WindowConsole::Frame server = server_pixels(con.window());
    EXPECT_EQ(differences(server, con.snapshot(phase), con.layout()), std::vector<std::string>{})
        << when << ", " << phase_name(phase);
  }

  // Resizes the window and shows frames until it has the size and its grid fits it (the size
  // comes back from the server as an event).
  static bool resized(WindowConsole& con, int width, int height) {
    SDL_SetWindowSize(con.window(), width, height);
    const window::GridLayout wanted = window::fit_layout(con.font().design(), width, height);
    for (int i = 0; i < 200; ++i) {
      con.show({true, true});
      int w = 0, h = 0;
      SDL_GetWindowSize(con.window(), &w, &h);
      if (w == width && h == height && con.layout() == wanted) return true;
      SDL_Delay(10);
    }
    return false;
  }

  std::unique_ptr<window_test::Xvfb> server_;
};

TEST_F(WindowOnX, EveryPhaseIsThePaintersFrameAndABlinkSendsNoImage) {
  in_x_window([](WindowConsole& con) {
    draw_fixture(con.screen());
    expect_shown_as_painted(con, {true, true}, "first frame");
    EXPECT_TRUE(con.last_shown().whole);
    EXPECT_GT(con.last_shown().images_put, 0) << "the first frame fills the server's images";
    con.show({true, true});  // the exposure of the window just mapped, drawn whole
    const auto blink_through = [&](const std::string& when) {
      for (const BlinkClock::Phase phase : {kPhases[3], kPhases[1], kPhases[2], kPhases[0], kPhases[3]}) {
        expect_shown_as_painted(con, phase, when);
        EXPECT_EQ(con.last_shown().images_put, 0) << when << ", " << phase_name(phase) << ": a blink puts no image";
        EXPECT_FALSE(con.last_shown().whole) << when << ", " << phase_name(phase) << ": only what blinks is copied";
      }
    };
    blink_through("after the first frame");

    // Changed in the phase with the text hidden: each image must get its own look of the cells.
    console::Screen& s = con.screen();
    s.locate(1, 3);
    s.color(10, 4);
    s.print("MP");  // were blinking, now steady between letters that still blink
    s.locate(1, 11);
    s.color(28, 1);
    s.print("FISSO");  // was steady, now blinking
    s.locate(12, 32);
    s.color(13, 0);
    s.print("\xCD");  // a steady cell recoloured
    s.locate(25, 74);
    s.cursor_shape(console::CursorShape::Block);  // onto the blinking F1 note, as a block
    expect_shown_as_painted(con, {false, true}, "after changes");
    EXPECT_GT(con.last_shown().images_put, 0) << "changed cells are sent";
    EXPECT_LT(con.last_shown().images_put, 12) << "only the runs of changed cells are sent";
    blink_through("after changes");

    s.show_cursor(false);
    expect_shown_as_painted(con, {false, true}, "the cursor hidden");
    expect_shown_as_painted(con, {true, true}, "the cursor hidden");
    EXPECT_EQ(con.last_shown().images_put, 0);
  });
}

TEST_F(WindowOnX, TheStartScreenShowsOnTheServerInBothPhases) {
  window_test::TempFolder dir;
  bool seen = false;
  in_x_window([&](WindowConsole& con) {
    con.set_on_wait([&] {
      seen = true;
      for (const BlinkClock::Phase phase : {kPhases[0], kPhases[2], kPhases[0]}) {
        expect_shown_as_painted(con, phase, "start screen");
      }
      EXPECT_EQ(con.last_shown().images_put, 0) << "a blink puts no image";
      EXPECT_FALSE(con.last_shown().damage.empty()) << "the banner blinks";
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    window_test::run_program_in(con, dir.path());
  });
  EXPECT_TRUE(seen) << "the program never waited for a key";
}

TEST_F(WindowOnX, AResizedWindowIsDrawnAfreshAtWholeFactorsAndCrisplyBetween) {
  in_x_window([](WindowConsole& con) {
    draw_fixture(con.screen());
    con.show({true, true});
    ASSERT_TRUE(resized(con, 1500, 850));
    EXPECT_EQ(con.layout().cell, (window::CellSize{18, 32}));
    EXPECT_EQ(con.layout().origin_x, 30);
    for (const BlinkClock::Phase phase : kPhases) expect_shown_as_painted(con, phase, "1500x850, twice the font");
    ASSERT_TRUE(resized(con, 1200, 700));
    EXPECT_EQ(con.layout().cell, (window::CellSize{15, 27}));
    EXPECT_FALSE(window::whole_scale(con.font().design(), con.layout().cell));
    for (const BlinkClock::Phase phase : kPhases) expect_shown_as_painted(con, phase, "1200x700, crisply scaled");
    // What the server shows between whole factors: every pixel inside a font pixel in its colour.
    const window_test::FontMasks masks(con.font().path(), con.font().design());
    for (const bool text_on : {true, false}) {
      con.show({text_on, false});
      EXPECT_EQ(window_test::blurred_cells(server_pixels(con.window()), con.screen(), con.layout(), masks,
                                           con.font().design(), text_on),
                std::vector<std::string>{})
          << "1200x700, text " << (text_on ? "shown" : "hidden");
    }
  });
}

TEST_F(WindowOnX, AnExposedWindowIsCopiedAgainFromTheServersImages) {
  in_x_window([](WindowConsole& con) {
    draw_fixture(con.screen());
    con.show({false, true});
    con.show({true, true});
    {
      // A window of another colour over part of it, then taken away: what it covered is gone,
      // and the server says so with an exposure.
      const window_test::Cover cover(con.window(), {10, 0, 600, 300});
      EXPECT_NE(differences(server_pixels(con.window()), con.snapshot({true, true}), con.layout()),
                std::vector<std::string>{})
          << "the cover did not show";
    }
    for (int i = 0; i < 100 && !con.last_shown().whole; ++i) {
      con.show({true, true});
      if (!con.last_shown().whole) SDL_Delay(10);
    }
    EXPECT_TRUE(con.last_shown().whole) << "the exposure drew nothing";
    EXPECT_EQ(con.last_shown().images_put, 0) << "copied from the server's images, nothing sent";
    expect_shown_as_painted(con, {true, true}, "after the exposure");
  });
}

TEST_F(WindowOnX, WhereTheServerRefusesTheImagesTheWindowIsDrawnThroughItsSurface) {
  in_x_window([](WindowConsole& con) {
    draw_fixture(con.screen());
    con.show({true, true});
    EXPECT_TRUE(con.last_shown().on_server);
    // Wider than any image the server makes (32767 pixels at most): the window itself it takes.
    ASSERT_TRUE(resized(con, 33000, 400));
    const window::GridLayout g = con.layout();
    // The window moved so that its grid, in its middle, is on the screen the server can read.
    SDL_SetWindowPosition(con.window(), 100 - g.origin_x, 100);
    for (const BlinkClock::Phase phase : {kPhases[1], kPhases[2]}) {
      con.show(phase);
      EXPECT_FALSE(con.last_shown().on_server) << phase_name(phase);
      const window::PixelRect part{g.origin_x - 4, 0, g.width() + 8, g.height()};
      EXPECT_EQ(differences(server_pixels(con.window(), part), con.snapshot(phase), g, part.x, part.y),
                std::vector<std::string>{})
          << phase_name(phase);
    }
    // At a size the server takes, its images are made again.
    SDL_SetWindowPosition(con.window(), 80, 100);
    ASSERT_TRUE(resized(con, 1440, 800));
    for (const BlinkClock::Phase phase : {kPhases[0], kPhases[3]}) {
      expect_shown_as_painted(con, phase, "back at 1440x800");
    }
  });
}

}  // namespace
