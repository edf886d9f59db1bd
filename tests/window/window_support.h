// Helpers for the window tests: SDL without a display, a run in a window, keys pushed as SDL events,
// a temporary folder, and the font's own glyphs to read cells back from pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "console/cp437.h"
#include "window/window_console.h"
#include "window/window_font.h"
#include "console/palette.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/dictionary.h"

namespace window_test {

// Every test draws with SDL's offscreen driver and the software renderer, and beeps into the
// dummy audio driver. The offscreen driver would also load Mesa's EGL for OpenGL, whose
// allocations LeakSanitizer reports at exit; nothing here needs it.
inline void use_offscreen_sdl() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
  ::unsetenv("ROTALETTERINO_FONT");
}

// True when the font the window would use is installed (scripts/test.sh installs fonts-pc).
inline bool font_installed() {
  for (const std::string& path : window::font_candidates(window::FontSearchEnv::from_environment())) {
    if (std::filesystem::exists(path)) return true;
  }
  return false;
}

#define RL_NEED_FONT()                                                                         \
  do {                                                                                         \
    if (!window_test::font_installed()) GTEST_SKIP() << "no font for the window (fonts-pc)"; \
  } while (0)

// Runs body in a window (run_on_console as the window program calls it) and returns the exit code.
inline int in_window(const std::function<int(window::WindowConsole&)>& body) {
  use_offscreen_sdl();
  return console::run_on_console(
      [&](console::Console& con) { return body(dynamic_cast<window::WindowConsole&>(con)); });
}

// The program from its start on the window's console, in folder, with a fixed clock and a one-word
// dictionary; its exit status.
inline int run_program_in(window::WindowConsole& con, const std::string& folder) {
  session::Session session;
  platform::Folder dir(folder);
  platform::FixedClock clock(10, 0, 0);
  platform::SplitMixRandom random;
  words::Dictionary dictionary = words::dictionary_of("roma\n");
  session::Program p{session, con, dir, clock, random, dictionary};
  return app::exit_status(app::run_program(p, session::step::Startup{}));
}

// One key as the window gets it from SDL: the key press, the text it types, the release.
struct Press {
  SDL_Keycode sym = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
  std::string text;  // UTF-8, empty for a key that types nothing
};

inline Press key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) { return {sym, mod, ""}; }
// A typing key: its key code is the lower-case character, as SDL reports it.
inline Press typed(const std::string& utf8) {
  std::size_t i = 0;
  char32_t c = console::detail::decode_utf8(utf8.data(), utf8.size(), i);
  if (c >= U'A' && c <= U'Z') c += 32;
  return {static_cast<SDL_Keycode>(c), KMOD_NONE, utf8};
}

inline void push(const Press& p) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = p.sym;
  down.key.keysym.scancode = SDL_GetScancodeFromKey(p.sym);
  down.key.keysym.mod = p.mod;
  SDL_PushEvent(&down);
  if (!p.text.empty()) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = down.key.windowID;
    p.text.copy(text.text.text, sizeof text.text.text - 1);
    SDL_PushEvent(&text);
  }
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  SDL_PushEvent(&up);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "rl-window-XXXXXX").string();
    if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::uint32_t argb(int color) {
  const console::Rgb c = console::vga_color(color);
  return 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// The 256 glyphs of a bitmap design as the font itself renders them at its design size (through
// SDL_ttf directly, not through the window's glyph sheet): which pixels each glyph draws.
class FontMasks {
 public:
  FontMasks(const std::string& path, const window::FontDesign& design) : design_(design) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), design.height);
    if (font == nullptr) return;
    for (int b = 0; b < 256; ++b) {
      std::vector<bool>& mask = masks_[static_cast<std::size_t>(b)];
      mask.assign(static_cast<std::size_t>(design.width * design.height), false);
      const char32_t c = console::kCp437ToUnicode[static_cast<std::size_t>(b)];
      SDL_Surface* g = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
      if (g == nullptr) continue;
      SDL_Surface* s = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(g);
      for (int y = 0; y < std::min(s->h, design.height); ++y) {
        for (int x = 0; x < std::min(s->w, design.width); ++x) {
          const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
          mask[static_cast<std::size_t>(y * design.width + x)] = (row[x] >> 24) >= 128;
        }
      }
      SDL_FreeSurface(s);
      by_mask_[mask].push_back(static_cast<unsigned char>(b));
    }
    TTF_CloseFont(font);
    ok_ = true;
  }
  bool ok() const { return ok_; }

  // Whether the glyph draws the pixel at (x, y) of a cell scale times the design size.
  bool draws(unsigned char b, int x, int y, int scale) const {
    return masks_[b][static_cast<std::size_t>((y / scale) * design_.width + x / scale)];
  }

  // A cell read back from the pixels: the glyphs whose shape it shows, and its two colours.
  struct ReadCell {
    std::vector<unsigned char> glyphs;  // every byte the font draws alike (a blank is 0, 32 and 255)
    std::uint32_t fg = 0, bg = 0;       // fg is meaningless for a blank cell
  };
  // Reads the cell at (left, top) of a frame at a whole scale: every way its pixels are a glyph of
  // the font in two colours (a glyph and its inverse, such as • and ◘, read both ways); none when
  // they are not.
  std::vector<ReadCell> read(const window::WindowConsole::Frame& f, int left, int top, int scale) const {
    const int w = design_.width, h = design_.height;
    std::vector<std::uint32_t> colors;
    std::vector<std::uint32_t> design_pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h * scale; ++y) {
      for (int x = 0; x < w * scale; ++x) {
        const std::uint32_t p = f.at(left + x, top + y) | 0xFF000000u;
        std::uint32_t& d = design_pixels[static_cast<std::size_t>((y / scale) * w + x / scale)];
        if (x % scale == 0 && y % scale == 0) d = p;
        else if (d != p) return {};  // a font pixel not drawn as one block
        if (std::find(colors.begin(), colors.end(), p) == colors.end()) colors.push_back(p);
      }
    }
    std::vector<ReadCell> readings;
    if (colors.size() > 2) return readings;
    // Either colour may be the background: a cell of one colour is a blank or a full block.
    for (std::size_t bg = 0; bg < colors.size(); ++bg) {
      std::vector<bool> mask(design_pixels.size());
      for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = design_pixels[i] != colors[bg];
      auto it = by_mask_.find(mask);
      if (it != by_mask_.end()) readings.push_back({it->second, colors[colors.size() - 1 - bg], colors[bg]});
    }
    return readings;
  }

 private:
  window::FontDesign design_;
  std::array<std::vector<bool>, 256> masks_;
  std::map<std::vector<bool>, std::vector<unsigned char>> by_mask_;
  bool ok_ = false;
};

// Where a frame is not the screen drawn crisply at any scale: the cells as "row,col" where a
// screen pixel lying wholly inside one pixel of the font is not in that pixel's own colour (the
// cell's letter where the glyph draws it, its background elsewhere). Only a screen pixel across
// two font pixels may mix their colours. The cursor is not drawn in text_on's phase.
inline std::vector<std::string> blurred_cells(const window::WindowConsole::Frame& f,
                                              const console::Screen& screen, const window::GridLayout& g,
                                              const FontMasks& masks, const window::FontDesign& d,
                                              bool text_on) {
  std::vector<std::string> wrong;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& c = screen.at(row, col);
      bool drawn = false;
      for (int y = 0; y < d.height && !drawn; ++y) {
        for (int x = 0; x < d.width && !drawn; ++x) drawn = masks.draws(c.ch, x, y, 1);
      }
      const bool shown = drawn && (c.fg & 15) != (c.bg & 15) && (text_on || !c.blink);
      const window::PixelRect r = g.cell_rect(row, col);
      bool ok = true;
      for (int fy = 0; fy < d.height && ok; ++fy) {
        // The screen pixels wholly inside font pixel (fx, fy) of the cell.
        const int top = (fy * r.h + d.height - 1) / d.height, bottom = (fy + 1) * r.h / d.height;
        for (int fx = 0; fx < d.width && ok; ++fx) {
          const int left = (fx * r.w + d.width - 1) / d.width, right = (fx + 1) * r.w / d.width;
          const std::uint32_t want = shown && masks.draws(c.ch, fx, fy, 1) ? argb(c.fg) : argb(c.bg);
          for (int y = top; y < bottom && ok; ++y) {
            for (int x = left; x < right && ok; ++x) {
              ok = (f.at(g.origin_x + r.x + x, g.origin_y + r.y + y) | 0xFF000000u) == want;
            }
          }
        }
      }
      if (!ok) wrong.push_back(std::to_string(row) + "," + std::to_string(col));
    }
  }
  return wrong;
}

}  // namespace window_test
