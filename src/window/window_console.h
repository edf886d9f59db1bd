// The window console: the program in a desktop window of its own, with its font, colours and blink.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/device_console.h"
#include "console/blink.h"
#include "window/window_layout.h"

struct SDL_Window;

namespace window {

// The window program's run_on_console (console/console.h) runs body with a console in a window of
// its own and returns its exit code. It returns 1 with a message on standard error when no window
// can be shown (no display, no font).

class WindowFont;

// The console run_on_console hands to the body. Besides the console, it lets tests look at the
// window and act while the program waits (with a dynamic_cast from the Console they are given).
class WindowConsole : public console::DeviceConsole {
 public:
  explicit WindowConsole(std::unique_ptr<WindowFont> font);
  ~WindowConsole() override;

  void beep() override;

  // Called once each time the program waits for a key, with the frame already shown.
  void set_on_wait(std::function<void()> on_wait);
  // Takes the window's events and shows the frame as a key wait does, in this blink phase in place
  // of the clock's.
  void show(console::BlinkClock::Phase phase);

  // The window's pixels, ARGB row by row, as they show in a blink phase.
  struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  };
  Frame snapshot(console::BlinkClock::Phase phase);
  // The window's surface as drawn, without drawing anything: what the window shows, except where
  // the X server draws it from its own images (Shown::on_server).
  Frame pixels() const;

  // What the last frame shown sent to the display: the whole window, or only the rectangles
  // that changed; and the blink phase it showed. On X11 the server draws the window from images
  // of both phases that it keeps: images_put counts the images of pixels the frame sent it.
  struct Shown {
    bool whole = true;
    std::vector<PixelRect> damage;
    console::BlinkClock::Phase phase;
    bool on_server = false;
    int images_put = 0;
  };
  const Shown& last_shown() const;

  SDL_Window* window() const;
  const GridLayout& layout() const;
  const WindowFont& font() const;
  // The cells painted by the last frame shown.
  int cells_painted() const;
  int beeps() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
