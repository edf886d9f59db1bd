// Xlib's names (KeyPress, None, Status...) are macros: they stay in this file.
#include "window/window_x11.h"

#include <SDL.h>

#include <memory>
#include <utility>

#if RL_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>
#endif

namespace window {

#if RL_WINDOW_X11

namespace {

bool x11_window(SDL_Window* window, Display*& display, Window& x_window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr) {
    return false;
  }
  display = info.info.x11.display;
  x_window = info.info.x11.window;
  return true;
}

// The errors the server answers the images' requests with. Xlib has one handler for the whole
// process, a plain function, and SDL's own passes everything on to Xlib's default, which ends the
// process: ours takes the errors of the requests it knows by their serial numbers, kept until the
// server has answered past them, and passes on the others.
struct ErrorTrap {
  Display* display = nullptr;
  XErrorHandler previous = nullptr;
  std::vector<std::pair<unsigned long, unsigned long>> sent;  // serials first to end, end excluded
  unsigned long batch_first = 0;
  bool batch_open = false;
  bool refused = false;

  bool ours(unsigned long serial) const {
    if (batch_open && serial >= batch_first) return true;
    return std::any_of(sent.begin(), sent.end(), [&](const auto& s) { return serial >= s.first && serial < s.second; });
  }
};

ErrorTrap* active_trap = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  ErrorTrap* trap = active_trap;
  if (trap == nullptr) return 0;
  if (display == trap->display && trap->ours(error->serial)) {
    trap->refused = true;
    return 0;
  }
  return trap->previous != nullptr ? trap->previous(display, error) : 0;
}

}  // namespace

struct ServerImages::Impl {
  SDL_Window* sdl_window = nullptr;
  Display* display = nullptr;
  Window window = None;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  Pixmap images[2] = {None, None};  // the text hidden, the text shown
  int width = 0;
  int height = 0;
  unsigned long foreground = 0;
  bool foreground_set = false;
  long long puts = 0;
  ErrorTrap trap;

  ~Impl() {
    begin();
    free_images();
    if (gc != nullptr) XFreeGC(display, gc);
    end();
    XSync(display, False);  // any answer to these comes in while the trap still takes it
    const XErrorHandler current = XSetErrorHandler(trap.previous);
    if (current != on_x_error) XSetErrorHandler(current);  // someone else's since: theirs stays
    active_trap = nullptr;
  }

  Pixmap image(bool text_on) const { return images[text_on ? 1 : 0]; }

  void free_images() {
    for (Pixmap& p : images) {
      if (p != None) XFreePixmap(display, p);
      p = None;
    }
  }

  // The requests between begin() and end() are the images': their errors are taken by the trap.
  void begin() {
    if (trap.batch_open) return;
    forget_answered();
    trap.batch_first = NextRequest(display);
    trap.batch_open = true;
  }
  void forget_answered() {
    const unsigned long answered = LastKnownRequestProcessed(display);
    std::erase_if(trap.sent, [&](const auto& s) { return s.second - 1 <= answered; });
  }
  void end() {
    if (!trap.batch_open) return;
    const unsigned long next = NextRequest(display);
    if (next > trap.batch_first) trap.sent.emplace_back(trap.batch_first, next);
    trap.batch_open = false;
  }

  void fill(Drawable onto, const PixelRect& rect, console::Rgb color) {
    PixelRect r = rect;
    const SDL_Surface* surface = SDL_GetWindowSurface(sdl_window);
    if (surface == nullptr || !clip(r)) return;
    // The pixel the renderer would have written: the surface is in the visual's form.
    const unsigned long pixel = SDL_MapRGB(surface->format, color.r, color.g, color.b);
    begin();
    if (!foreground_set || pixel != foreground) {
      XSetForeground(display, gc, pixel);
      foreground = pixel;
      foreground_set = true;
    }
    XFillRectangle(display, onto, gc, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }

  // r within the images, or nothing left of it.
  bool clip(PixelRect& r) const {
    const int right = std::min(r.x + r.w, width), bottom = std::min(r.y + r.h, height);
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    r.w = right - r.x;
    r.h = bottom - r.y;
    return r.w > 0 && r.h > 0;
  }
};

ServerImages::ServerImages(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServerImages::~ServerImages() = default;

std::unique_ptr<ServerImages> ServerImages::open(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = None;
  if (active_trap != nullptr || !x11_window(window, display, x_window)) return nullptr;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, x_window, &attributes) == 0 || attributes.visual == nullptr) return nullptr;
  // SDL made the surface in the form of the window's visual; the images are put from its bytes
  // as they are, so anything else (a visual SDL converts for) stays on SDL's own way.
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return nullptr;
  XImage* probe = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                               nullptr, 1, 1, 32, 0);
  const SDL_PixelFormat& f = *surface->format;
  const bool same = probe != nullptr && probe->bits_per_pixel == f.BytesPerPixel * 8 &&
                    attributes.visual->red_mask == f.Rmask && attributes.visual->green_mask == f.Gmask &&
                    attributes.visual->blue_mask == f.Bmask;
  if (probe != nullptr) XDestroyImage(probe);
  if (!same) return nullptr;

  auto impl = std::make_unique<Impl>();
  impl->sdl_window = window;
  impl->display = display;
  impl->window = x_window;
  impl->visual = attributes.visual;
  impl->depth = attributes.depth;
  impl->trap.display = display;
  active_trap = &impl->trap;
  impl->trap.previous = XSetErrorHandler(on_x_error);
  impl->begin();
  // Copies between images that are all there never leave parts to be drawn: no event for each.
  XGCValues values{};
  values.graphics_exposures = False;
  impl->gc = XCreateGC(display, x_window, GCGraphicsExposures, &values);
  impl->end();
  return std::unique_ptr<ServerImages>(new ServerImages(std::move(impl)));
}

bool ServerImages::make(int width, int height) {
  Impl& m = *impl_;
  if (m.images[0] != None || m.images[1] != None) {
    m.begin();
    m.free_images();
    m.end();
  }
  // Every answer to what went before comes in now: a refusal of the old images is no concern of
  // the new ones.
  m.forget_answered();
  if (!m.trap.sent.empty()) XSync(m.display, False);
  m.trap.refused = m.gc == nullptr;
  m.trap.sent.clear();
  m.width = std::max(width, 1);
  m.height = std::max(height, 1);
  m.begin();
  for (Pixmap& p : m.images) {
    p = XCreatePixmap(m.display, m.window, static_cast<unsigned>(m.width), static_cast<unsigned>(m.height),
                      static_cast<unsigned>(m.depth));
  }
  m.end();
  XSync(m.display, False);  // a refusal comes now, before the images are used
  return !m.trap.refused;
}

void ServerImages::put(bool text_on, const PixelRect& rect) {
  Impl& m = *impl_;
  SDL_Surface* surface = SDL_GetWindowSurface(m.sdl_window);
  PixelRect r = rect;
  if (surface == nullptr || !m.clip(r) || r.x + r.w > surface->w || r.y + r.h > surface->h) {
    m.trap.refused = true;  // the surface is not the window's size: these images cannot be filled
    return;
  }
  XImage* image = XCreateImage(m.display, m.visual, static_cast<unsigned>(m.depth), ZPixmap, 0,
                               static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                               static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (image == nullptr) {
    m.trap.refused = true;
    return;
  }
  // The surface's pixels are words in this machine's order; Xlib swaps them for a server of the
  // other order.
  image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  m.begin();
  XPutImage(m.display, m.image(text_on), m.gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
            static_cast<unsigned>(r.h));
  image->data = nullptr;  // the surface's own, not the image's to free
  XDestroyImage(image);
  ++m.puts;
}

void ServerImages::copy_across(bool from_text_on, const PixelRect& rect) {
  Impl& m = *impl_;
  PixelRect r = rect;
  if (!m.clip(r)) return;
  m.begin();
  XCopyArea(m.display, m.image(from_text_on), m.image(!from_text_on), m.gc, r.x, r.y, static_cast<unsigned>(r.w),
            static_cast<unsigned>(r.h), r.x, r.y);
}

void ServerImages::show(bool text_on, const PixelRect& rect) {
  Impl& m = *impl_;
  PixelRect r = rect;
  if (!m.clip(r)) return;
  m.begin();
  XCopyArea(m.display, m.image(text_on), m.window, m.gc, r.x, r.y, static_cast<unsigned>(r.w),
            static_cast<unsigned>(r.h), r.x, r.y);
}

void ServerImages::fill(const PixelRect& rect, console::Rgb color) {
  impl_->fill(impl_->window, rect, color);
}

void ServerImages::fill_image(bool text_on, const PixelRect& rect, console::Rgb color) {
  impl_->fill(impl_->image(text_on), rect, color);
}

bool ServerImages::flush() {
  Impl& m = *impl_;
  m.end();
  XFlush(m.display);
  return !m.trap.refused;
}

long long ServerImages::images_put() const { return impl_->puts; }

#else

struct ServerImages::Impl {};
ServerImages::ServerImages(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServerImages::~ServerImages() = default;
std::unique_ptr<ServerImages> ServerImages::open(SDL_Window*) { return nullptr; }
bool ServerImages::make(int, int) { return false; }
void ServerImages::put(bool, const PixelRect&) {}
void ServerImages::copy_across(bool, const PixelRect&) {}
void ServerImages::show(bool, const PixelRect&) {}
void ServerImages::fill(const PixelRect&, console::Rgb) {}
void ServerImages::fill_image(bool, const PixelRect&, console::Rgb) {}
bool ServerImages::flush() { return false; }
long long ServerImages::images_put() const { return 0; }

#endif

int x11_connection(SDL_Window* window) {
#if RL_WINDOW_X11
  Display* display = nullptr;
  Window x_window = None;
  if (x11_window(window, display, x_window)) return XConnectionNumber(display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace window
