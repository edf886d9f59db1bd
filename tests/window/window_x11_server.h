// The window's X server seen from the tests, through the window's own connection (Xlib's macros
// stay in window_x11_server.cpp).
#pragma once

#include "window/window_console.h"

struct SDL_Window;

namespace window_test {

// A part of the window's pixels (all of it when part.w is 0) as the X server holds them, read back
// after every request sent before; no pixels when the window is not on X11.
window::WindowConsole::Frame server_pixels(SDL_Window* window, window::PixelRect part = {});

// A red window over part of the window, and then taken away: what it covered is gone, and the
// server tells the window with an exposure.
class Cover {
 public:
  Cover(SDL_Window* window, window::PixelRect where);
  ~Cover();
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;

 private:
  SDL_Window* window_;
  unsigned long cover_ = 0;
};

}  // namespace window_test
