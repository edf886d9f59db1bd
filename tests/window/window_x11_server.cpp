// The window's X server seen from the tests: its pixels read back, a window put over it.
#include "window_x11_server.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// SDL on X11 starts D-Bus (for the screen saver and the input method), whose library keeps an
// allocation to the end of the process: LeakSanitizer's report of it would fail every test that
// opens a window on the X server. Our own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace window_test {

namespace {

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow x_window_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// A pixel of the image as 0xRRGGBB, whatever its masks.
std::uint32_t rgb(const XImage* image, unsigned long pixel) {
  const auto channel = [&](unsigned long mask) -> std::uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / top);
  };
  return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
}

}  // namespace

window::WindowConsole::Frame server_pixels(SDL_Window* window, window::PixelRect part) {
  const XWindow x = x_window_of(window);
  window::WindowConsole::Frame f;
  if (x.display == nullptr) return f;
  if (part.w == 0) {
    XWindowAttributes a{};
    XGetWindowAttributes(x.display, x.window, &a);
    part = {0, 0, a.width, a.height};
  }
  XImage* image = XGetImage(x.display, x.window, part.x, part.y, static_cast<unsigned>(part.w),
                            static_cast<unsigned>(part.h), AllPlanes, ZPixmap);
  if (image == nullptr) return f;
  f.width = part.w;
  f.height = part.h;
  f.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
  for (int y = 0; y < f.height; ++y) {
    for (int x_at = 0; x_at < f.width; ++x_at) {
      f.pixels[static_cast<std::size_t>(y * f.width + x_at)] = 0xFF000000u | rgb(image, XGetPixel(image, x_at, y));
    }
  }
  XDestroyImage(image);
  return f;
}

Cover::Cover(SDL_Window* window, window::PixelRect where) : window_(window) {
  const XWindow x = x_window_of(window);
  if (x.display == nullptr) return;
  XWindowAttributes a{};
  XGetWindowAttributes(x.display, x.window, &a);
  XColor color{};
  color.red = 0xFFFF;
  color.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(x.display, a.colormap, &color);
  cover_ = XCreateSimpleWindow(x.display, x.window, where.x, where.y, static_cast<unsigned>(where.w),
                               static_cast<unsigned>(where.h), 0, color.pixel, color.pixel);
  XMapWindow(x.display, cover_);
  XSync(x.display, False);
}

Cover::~Cover() {
  const XWindow x = x_window_of(window_);
  if (x.display == nullptr || cover_ == 0) return;
  XUnmapWindow(x.display, cover_);
  XDestroyWindow(x.display, cover_);
  XSync(x.display, False);
}

}  // namespace window_test
