// What the window needs from X11 itself, beyond what SDL offers.
#pragma once

#include <memory>

#include "console/palette.h"
#include "window/window_layout.h"

struct SDL_Window;

namespace window {

// The descriptor of the window's connection to its X server, to wait on; -1 when the window is
// not on X11 (Wayland, the offscreen driver of the tests) or the build has no Xlib.
int x11_connection(SDL_Window* window);

// Two images of the window kept by its X server, one for each phase of the text's blink (text
// shown, text hidden), filled from the window's own surface, where SDL's software renderer draws,
// and copied onto the window by the server itself: a blink then sends no pixels.
//
// The server may refuse (an image too large for it, memory it lacks): its errors for these
// requests are kept here, not left to Xlib's default handler, which would end the process, and
// flush() says so.
class ServerImages {
 public:
  // Nothing where the window is not on X11 or the build has no Xlib, or the window's surface is
  // not in the form of its visual.
  static std::unique_ptr<ServerImages> open(SDL_Window* window);
  ~ServerImages();
  ServerImages(const ServerImages&) = delete;
  ServerImages& operator=(const ServerImages&) = delete;

  // Both images made anew at this size, their contents undefined; false when the server refused.
  bool make(int width, int height);
  // Pixels of the window's surface into the image of the phase.
  void put(bool text_on, const PixelRect& r);
  // From the image of one phase into the other's.
  void copy_across(bool from_text_on, const PixelRect& r);
  // From the image of the phase onto the window.
  void show(bool text_on, const PixelRect& r);
  // One colour on the window.
  void fill(const PixelRect& r, console::Rgb color);
  // One colour in the image of the phase.
  void fill_image(bool text_on, const PixelRect& r, console::Rgb color);
  // Sends what was asked to the server; false once it has refused any of it.
  bool flush();

  // How many images of pixels were put on the server since the window opened.
  long long images_put() const;

 private:
  struct Impl;
  explicit ServerImages(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
