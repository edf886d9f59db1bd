// The window console: SDL's window, renderer and events, frames drawn as the key wait presents them, signals.
#include "window/window_console.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/device_console.h"
#include "console/kit/debug_log.h"
#include "console/kit/end_signals.h"
#include "window/window_beep.h"
#include "window/window_font.h"
#include "window/window_icon.h"
#include "window/window_keys.h"
#include "window/window_painter.h"
#include "window/window_quiet.h"
#include "window/window_served.h"
#include "window/window_x11.h"

namespace window {

namespace {

using Millis = std::chrono::milliseconds;

// SDL's wait does not end when a signal comes (it polls its connection again), so the key wait
// never sleeps longer than this: the time a SIGTERM may take to be seen.
constexpr Millis kSignalCheck{500};

// Room kept free on the screen for the window's frame and title bar when choosing its size.
constexpr int kFrameAllowanceWidth = 32;
constexpr int kFrameAllowanceHeight = 80;

bool set(const char* s) { return s != nullptr && *s != '\0'; }

bool headless_driver(std::string_view name) { return name == "offscreen" || name == "dummy"; }

// True when SDL_VIDEODRIVER (a list, comma-separated) asks for a driver that shows nothing: tests
// and benchmarks run so.
bool headless_asked() {
  const char* list = std::getenv("SDL_VIDEODRIVER");
  if (!set(list)) return false;
  std::string_view rest(list);
  for (;;) {
    const std::size_t comma = rest.find(',');
    if (headless_driver(rest.substr(0, comma))) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

// SDL and SDL_ttf, started with our settings and shut down on every way out.
class SdlLibraries {
 public:
  SdlLibraries() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A text program left open for hours must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "ROTALETTERINO");
    // The window's class names the desktop launcher (its StartupWMClass), so that the desktop
    // groups the window with it. SDL reads these from the environment, not as hints, when its
    // video starts; one the user set stands.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "rotaletterino", 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "rotaletterino", 0);
    // The display libraries' own complaints (no session folder, no display) are not the user's
    // concern: the program says what went wrong itself.
    const QuietStderr quiet;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("cannot start SDL: ") + SDL_GetError();
      return;
    }
    video_ = true;
    if (TTF_Init() != 0) {
      error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      return;
    }
    ttf_ = true;
  }
  ~SdlLibraries() {
    if (ttf_) TTF_Quit();
    if (video_) SDL_Quit();
  }
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

  const std::string& error() const { return error_; }

 private:
  bool video_ = false;
  bool ttf_ = false;
  std::string error_;
};

int software_renderer_index() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") return i;
  }
  return -1;
}

// On X11 the software renderer draws into the window's own surface, from which the X server's
// images of the window are filled (window_served.h). OpenGL through a software rasteriser
// (llvmpipe, on any machine without a GPU driver) cost five times the processor time for the same
// blink, and doubled the time to the first frame. SDL_RENDER_DRIVER still chooses otherwise;
// elsewhere (Wayland) SDL's own choice stands. x11_surface is set when the renderer draws into the
// X window's own surface.
SDL_Renderer* create_renderer(SDL_Window* window, bool& x11_surface) {
  x11_surface = false;
  const char* video = SDL_GetCurrentVideoDriver();
  if (!set(std::getenv("SDL_RENDER_DRIVER")) && video != nullptr && std::string_view(video) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, software_renderer_index(), SDL_RENDERER_TARGETTEXTURE)) {
      x11_surface = true;
      return r;
    }
  }
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE)) return r;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}


long long monotonic_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// What the cursor looks like on screen: a change of any of it means a new frame.
struct CursorLook {
  bool shown = false;
  int row = 0, col = 0;
  console::CursorShape shape = console::CursorShape::Underline;
  int fg = 0;
  friend bool operator==(const CursorLook&, const CursorLook&) = default;
};

}  // namespace

// The key wait's device (console/device_console.h) on SDL's window.
struct WindowConsole::Impl : console::ConsoleDevice {
  console::Screen& screen;
  std::unique_ptr<WindowFont> font;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<GridPainter> painter;
  Beeper beeper;
  std::function<void()> on_wait;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool drop_text = false;  // the text event of the last key press is not a key
  bool shown = false;
  bool minimized = false;
  bool needs_compose = true;
  CursorLook cursor_shown;
  std::optional<PixelRect> cursor_cell_shown;  // where the cursor was drawn on the window
  // The renderer draws into the window's own surface (SDL's software renderer): a frame sends
  // only the rectangles that changed to the display, not the window.
  bool present_damage = false;
  // On X11, the window drawn by the server from its images of both blink phases, a blink sending
  // no pixels; where the server refused them, the surface's way until the window's size changes.
  std::unique_ptr<ServedWindow> served;
  std::optional<std::pair<int, int>> served_refused_at;
  bool window_lost = false;  // the window's contents are gone (exposed): drawn again whole
  WindowConsole::Shown shown_frame;
  std::vector<SDL_Rect> damage_rects;
  int cells_painted = 0;
  int beeps = 0;
  int x11_fd = -1;  // the X server connection we wait on ourselves; -1 elsewhere
  console::DebugLog log;

  Impl(console::Screen& s, std::unique_ptr<WindowFont> f) : screen(s), font(std::move(f)) { open_window(); }

  ~Impl() {
    // The input method is let go while its window still exists: it may still send to it.
    SDL_StopTextInput();
    served.reset();   // its images go before their window
    painter.reset();  // its textures go before their renderer
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }

  void open_window() {
    SDL_Rect room{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &room);
    const CellSize cell =
        opening_cell(font->design(), room.w - kFrameAllowanceWidth, room.h - kFrameAllowanceHeight);
    window = SDL_CreateWindow("ROTALETTERINO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              cell.width * console::kCols, cell.height * console::kRows,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, console::kCols * 4, console::kRows * 8);
    set_icon();
    bool x11_surface = false;
    renderer = create_renderer(window, x11_surface);
    if (renderer == nullptr) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    present_damage = std::string_view(info.name) == "software";
    painter = std::make_unique<GridPainter>(renderer, *font);
    x11_fd = x11_connection(window);
    relayout();
    if (present_damage && x11_surface) {
      if (auto images = ServerImages::open(window)) served = std::make_unique<ServedWindow>(*painter, std::move(images));
    }
    if (log.on()) {
      write_log(std::string("renderer ") + info.name + (served ? ", images on the X server" : "") + ", font " +
                font->path());
    }
    SDL_StartTextInput();
  }

  void set_icon() {
    IconImage icon = icon_image(2);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.size, icon.size, 32, icon.size * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return;  // a window without its icon is still the program
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }

  // The grid fitted to the window's drawable pixels, which a high-density screen makes more than
  // its size in window units.
  void relayout() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    painter->set_layout(fit_layout(font->design(), w, h));
    needs_compose = true;
  }

  Millis elapsed() const {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  }

  void write_log(const std::string& line) { log.write(line); }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // The close button ends the program at once, as CTRL+C does: a save is never left half
        // written (it goes through a temporary file), and a warning would keep a window open that
        // the user asked to close.
        write_log("close button");
        throw console::ProgramEnded{console::ProgramEnded::Why::Interrupted, 130, 0};
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // onto a screen of another density
            relayout();
            break;
          case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_EXPOSED:
            minimized = false;
            needs_compose = true;
            window_lost = true;
            break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        painter->invalidate();
        needs_compose = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        painter->recreate();
        needs_compose = true;
        break;
      case SDL_KEYDOWN: {
        const KeyPress press = translate_key(e.key.keysym.sym, e.key.keysym.mod);
        drop_text = press.kind == KeyPress::Kind::DropText;
        if (press.kind == KeyPress::Kind::Interrupt) {
          write_log("key CTRL+C");
          throw console::ended_by_signal(SIGINT);
        }
        if (press.kind == KeyPress::Kind::Key || press.kind == KeyPress::Kind::DropText) inbox().key(press.key);
        break;
      }
      case SDL_TEXTINPUT:
        if (drop_text) break;
        for (const console::Key k : translate_text(e.text.text)) inbox().key(k);
        break;
      default: break;
    }
  }

  // How many events there were.
  int take_events() {
    int taken = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      ++taken;
      handle(e);
    }
    return taken;
  }

  Millis now() override { return elapsed(); }

  void take_input() override {
    end_on_signal(log);
    take_events();
  }

  void present(const console::Screen&, console::BlinkClock::Phase phase, int beeps) override {
    draw(phase);
    // A beep goes with the frame it belongs to: the message it calls attention to is on screen.
    for (; beeps > 0; --beeps) beeper.request();
    beeper.play_pending(elapsed());
  }

  Blinking blinking(const console::Screen& s) override {
    // A minimised window shows nothing: its blink need not wake the program.
    if (minimized) return {};
    return {on_server() ? served->blinking() : painter->blinking(), s.cursor().visible};
  }

  void wait(std::optional<Millis> until) override {
    beeper.close_when_done(elapsed());
    wait_for_events(until);
  }

  void flush_input() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  }

  void show_title(std::string_view title) override {
    std::string t;
    for (char ch : title) {
      const auto b = static_cast<std::uint8_t>(ch);
      if (b >= 0x20 && b != 0x7F) t += console::cp437_utf8(b);
    }
    SDL_SetWindowTitle(window, t.c_str());
  }

  void key_read(console::Key k) override {
    if (log.on()) write_log("key " + key_name(k));
  }

  bool idle() override {
    if (!on_wait) return false;
    on_wait();
    return true;
  }

  void wait_for_events(std::optional<Millis> by) {
    const Millis now = elapsed();
    Millis until = now + kSignalCheck;
    if (by) until = std::min(until, *by);
    if (auto audio = beeper.deadline()) until = std::min(until, *audio);
    const int timeout = static_cast<int>(std::max<long long>(1, (until - now).count()));
    if (x11_fd >= 0) {
      wait_on_x11(timeout);
      return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout) != 0) {
      handle(e);
      take_events();
    }
  }

  // On X11 the wait is ours, not SDL's. SDL ends its own wait by sending the window an event
  // through a second connection to the server, which orders requests only within a connection:
  // the one sent as the last key came in could reach the server after that key had closed the
  // window, and Xlib's answer to the error, when SDL shut down, ended the process with 1 where a
  // CTRL+C or the close button ends with 130.
  void wait_on_x11(int timeout) {
    // Xlib may hold events it read from the connection while the frame was drawn: they are
    // taken first, or the connection would stay quiet with a key waiting.
    if (take_events() > 0) return;
    pollfd connection{x11_fd, POLLIN, 0};
    poll(&connection, 1, timeout);  // a signal ends it early, as it should
    take_events();
  }

  CursorLook cursor_look(bool cursor_on) const {
    const console::Cursor& c = screen.cursor();
    if (!c.visible || !cursor_on) return {};
    const int row = std::clamp(c.row, 1, console::kRows);
    const int col = std::clamp(c.col, 1, console::kCols);
    return {true, row, col, c.shape, screen.at(row, col).fg & 15};
  }

  std::pair<int, int> output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
  }

  bool on_server() const { return served && served_refused_at != output_size(); }

  // The frame drawn by the X server from its images; false when the server refused them, the
  // frame then to be drawn through the surface.
  bool present_served(console::BlinkClock::Phase phase) {
    const auto [w, h] = output_size();
    std::vector<PixelRect>& damage = shown_frame.damage;
    auto frame = served->present(screen, phase, w, h, window_lost, damage);
    if (frame && frame->sent && !shown) {
      // Shown only now, its first frame ready in the server's images, then copied onto it.
      SDL_ShowWindow(window);
      shown = true;
      const auto whole = served->present(screen, phase, w, h, true, damage);
      if (!whole) frame.reset();
    }
    if (!frame) {
      served_refused_at = std::pair{w, h};
      needs_compose = true;
      write_log("the X server refused the window's images: drawn through its surface at this size");
      return false;
    }
    if (!frame->sent) return true;
    window_lost = false;
    shown_frame.phase = phase;
    shown_frame.whole = frame->whole;
    shown_frame.on_server = true;
    shown_frame.images_put = frame->images;
    cells_painted = frame->cells;
    if (log.on()) {
      write_log("frame " + std::to_string(monotonic_us()) + " us, " + std::to_string(frame->cells) + " cells");
    }
    return true;
  }

  void draw(console::BlinkClock::Phase phase) {
    if (minimized) return;  // brought up to date when it shows again
    if (on_server() && present_served(phase)) return;
    const int painted = painter->paint(screen, phase.text_on);
    const CursorLook cursor = cursor_look(phase.cursor_on);
    if (painted == 0 && cursor == cursor_shown && !needs_compose) return;
    if (!shown) {
      // Shown only now, with its first frame ready: never an empty window.
      SDL_ShowWindow(window);
      shown = true;
    }
    shown_frame.phase = phase;
    shown_frame.whole = true;
    shown_frame.on_server = false;
    shown_frame.images_put = 0;
    shown_frame.damage.clear();
    window_lost = false;
    if (present_damage && !needs_compose) {
      const PixelRect* was = cursor_cell_shown ? &*cursor_cell_shown : nullptr;
      painter->compose_damage(screen, phase.cursor_on, was, shown_frame.damage);
      damage_rects.clear();
      for (const PixelRect& r : shown_frame.damage) damage_rects.push_back({r.x, r.y, r.w, r.h});
      SDL_RenderFlush(renderer);
      shown_frame.whole =
          !damage_rects.empty() &&
          SDL_UpdateWindowSurfaceRects(window, damage_rects.data(), static_cast<int>(damage_rects.size())) != 0;
    }
    if (shown_frame.whole) {
      // The first frame, after a resize or an exposure, or where the renderer has no surface of
      // the window's to send parts of.
      painter->compose(screen, phase.cursor_on);
      SDL_RenderPresent(renderer);
    }
    cursor_cell_shown = painter->cursor_cell(screen, phase.cursor_on);
    cells_painted = painted;
    cursor_shown = cursor;
    needs_compose = false;
    if (log.on()) write_log("frame " + std::to_string(monotonic_us()) + " us, " + std::to_string(painted) + " cells");
  }
};

WindowConsole::WindowConsole(std::unique_ptr<WindowFont> font)
    : impl_(std::make_unique<Impl>(screen(), std::move(font))) {
  attach(*impl_);
}

WindowConsole::~WindowConsole() = default;

void WindowConsole::beep() {
  ++impl_->beeps;
  console::DeviceConsole::beep();
}

void WindowConsole::set_on_wait(std::function<void()> on_wait) { impl_->on_wait = std::move(on_wait); }

void WindowConsole::show(console::BlinkClock::Phase phase) {
  impl_->take_events();
  impl_->draw(phase);
}

WindowConsole::Frame WindowConsole::snapshot(console::BlinkClock::Phase phase) {
  Frame f;
  SDL_GetRendererOutputSize(impl_->renderer, &f.width, &f.height);
  impl_->painter->paint(screen(), phase.text_on);
  impl_->painter->compose(screen(), phase.cursor_on);
  f.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), f.width * 4) != 0) {
    throw std::runtime_error(std::string("cannot read the window's pixels: ") + SDL_GetError());
  }
  impl_->needs_compose = true;  // what shows now is the phase of the clock, not this one
  return f;
}

WindowConsole::Frame WindowConsole::pixels() const {
  Frame f;
  SDL_GetRendererOutputSize(impl_->renderer, &f.width, &f.height);
  f.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
  SDL_SetRenderTarget(impl_->renderer, nullptr);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), f.width * 4) != 0) {
    throw std::runtime_error(std::string("cannot read the window's pixels: ") + SDL_GetError());
  }
  return f;
}

const WindowConsole::Shown& WindowConsole::last_shown() const { return impl_->shown_frame; }

SDL_Window* WindowConsole::window() const { return impl_->window; }
const GridLayout& WindowConsole::layout() const { return impl_->painter->layout(); }
const WindowFont& WindowConsole::font() const { return *impl_->font; }
int WindowConsole::cells_painted() const { return impl_->cells_painted; }
int WindowConsole::beeps() const { return impl_->beeps; }

}  // namespace window

// The window's console: the one run_on_console (console/console.h) the program is linked with.
int console::run_on_console(const std::function<int(console::Console&)>& body) {
  using namespace window;
  const bool headless_ok = headless_asked();
  if (!headless_ok && !set(std::getenv("DISPLAY")) && !set(std::getenv("WAYLAND_DISPLAY"))) {
    std::fputs("rotaletterino: --window needs a graphical desktop, and neither DISPLAY nor WAYLAND_DISPLAY is set\n",
               stderr);
    return 1;
  }
  SdlLibraries sdl;
  if (!sdl.error().empty()) {
    std::fprintf(stderr, "rotaletterino: %s\n", sdl.error().c_str());
    return 1;
  }
  // SDL falls back on a driver that draws nowhere when it reaches no display: the program
  // would run unseen.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && headless_driver(driver) && !headless_ok) {
    std::fputs("rotaletterino: --window cannot reach the graphical display\n", stderr);
    return 1;
  }

  const FontSearchEnv env = FontSearchEnv::from_environment();
  std::string why_not;
  std::unique_ptr<WindowFont> font = WindowFont::find(font_candidates(env), why_not);
  if (set(env.named) && (font == nullptr || font->path() != env.named)) {
    std::string reason;
    WindowFont::open(env.named, reason);  // once more, for the reason, which find() keeps only for files that exist
    std::fprintf(stderr, "rotaletterino: ROTALETTERINO_FONT: %s\n", reason.c_str());
  }
  if (font == nullptr) {
    std::fprintf(stderr,
                 "%s"
                 "rotaletterino: no font with every code page 437 character was found for the window.\n"
                 "Install the VGA font with: sudo apt-get install fonts-pc\n"
                 "or name a font file in ROTALETTERINO_FONT.\n",
                 why_not.c_str());
    return 1;
  }

  console::RunEnd end;
  {
    // Our own handlers, in place of SDL's, which would turn SIGINT and SIGTERM into the close button.
    console::EndSignalHandlers signals;
    try {
      WindowConsole con(std::move(font));
      end = run_body(con, body);
    } catch (const std::exception& e) {  // the window could not be made
      end.failure = e.what();
    }
  }  // the window is closed here, before any message
  return told(end);
}
