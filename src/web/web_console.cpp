// The page's console: frames painted as the key wait presents them and handed to the page's canvas,
// keys from the page, the key wait given back to the browser's event loop.
#include "web/web_console.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "console/blink.h"
#include "console/cp437.h"
#include "console/device_console.h"
#include "web/web_keys.h"
#include "web/web_painter.h"

// The page's side (web/page.js), reached through Module.
// The page draws the font it loaded into bitmaps, one glyph for each of the 256 characters given.
EM_JS(int, page_font_size, (const char32_t* unicode, int* width, int* height), {
  var font =
      Module['rlRasterize'] ? Module['rlRasterize'](HEAPU32.slice(unicode >> 2, (unicode >> 2) + 256)) : null;
  if (!font) return 0;
  Module['rlGlyphs'] = font;
  HEAP32[width >> 2] = font.width;
  HEAP32[height >> 2] = font.height;
  return 1;
});
EM_JS(void, page_font_rows, (std::uint16_t * rows), { HEAPU16.set(Module['rlGlyphs'].rows, rows >> 1); });
EM_JS(void, page_show, (const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
  Module['rlShow'](
      new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height), x, y, w,
      h);
});
EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, page_beep, (), {
  if (Module['rlBeep']) Module['rlBeep']();
});
EM_JS(void, page_ended, (int code), {
  if (Module['rlEnded']) Module['rlEnded'](code);
});
// What the page's copy keys and buttons take (UTF-8): the anagram chosen on the screen shown now,
// and the list; empty where there is none.
EM_JS(void, page_copy_texts, (const char* anagram, const char* list),
      { Module['rlCopyTexts'] = {anagram : UTF8ToString(anagram), list : UTF8ToString(list)}; });
// Gives the browser back its event loop until a key comes (the page calls Module.rlWake) or the
// time runs out (a negative time: no limit). Asyncify unwinds the program's stack meanwhile.
EM_ASYNC_JS(void, page_wait, (double timeout_ms), {
  await new Promise(function(resolve) {
    var timer = timeout_ms >= 0 ? setTimeout(resolve, timeout_ms) : 0;
    Module['rlWake'] = function() {
      clearTimeout(timer);
      resolve();
    };
  });
  Module['rlWake'] = null;
});

namespace web {

namespace {

using Millis = std::chrono::milliseconds;

std::string copy_text(std::string_view cp437);

class WebConsole;
// The console the page's key events go to. A global, as the page can reach the program only
// through a plain exported function; there is one console on a page.
WebConsole* g_console = nullptr;

// The key wait's device (console/device_console.h) on the page.
class WebConsole : public console::DeviceConsole, private console::ConsoleDevice {
 public:
  using Millis = console::ConsoleDevice::Millis;

  explicit WebConsole(GlyphBitmaps glyphs) : painter_(std::move(glyphs)), start_(emscripten_get_now()) {
    g_console = this;
    attach(*this);
  }
  ~WebConsole() override { g_console = nullptr; }
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  // A key press from the page; true when the browser must leave it alone.
  bool press(const WebKeyEvent& event) {
    const WebKeyPress p = translate_web_key(event);
    if (p.kind == WebKeyPress::Kind::Interrupt) interrupted_ = true;
    if (p.kind == WebKeyPress::Kind::Key) inbox().key(p.key);
    return p.keep_from_page;
  }

  void post(std::function<void()> task) { tasks_.push_back(std::move(task)); }

  // Files came into the folder: a screen that shows the folder is drawn again.
  void folder_changed() {
    if (watches_folder()) inbox().key(console::kFolderChanged);
  }

 private:
  Millis now() override { return Millis{static_cast<long long>(emscripten_get_now() - start_)}; }

  void take_input() override {
    if (interrupted_) throw console::ProgramEnded{console::ProgramEnded::Why::Interrupted, 130, 0};
    while (!tasks_.empty()) {
      const std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }

  void present(const console::Screen& screen, console::BlinkClock::Phase phase, int beeps) override {
    const PaintedArea a = painter_.paint(screen, phase);
    if (!a.empty())
      page_show(painter_.pixels().data(), painter_.width(), painter_.height(), a.x, a.y, a.w, a.h);
    // A beep goes with the frame it belongs to: the message it calls attention to is on screen.
    for (; beeps > 0; --beeps) page_beep();
    offer_copy_texts();
  }

  Blinking blinking(const console::Screen& screen) override {
    return {painter_.blinking(), screen.cursor().visible};
  }

  // Gives the browser its event loop at least once, also for a limit of 0: a search in slices
  // looks at the keys this way.
  bool waits_once_at_least() const override { return true; }

  void wait(std::optional<Millis> until) override {
    page_wait(until ? static_cast<double>(std::max(*until - now(), Millis{0}).count()) : -1.0);
  }

  void show_title(std::string_view title) override {
    std::string t;
    for (char ch : title) {
      const auto b = static_cast<std::uint8_t>(ch);
      if (b >= 0x20 && b != 0x7F) t += console::cp437_utf8(b);
    }
    page_set_title(t.c_str());
  }

  // The page is told what a copy takes now, as the screen waiting for this key offers it.
  void offer_copy_texts() {
    const console::CopyTexts& offered = copy_texts();
    std::string anagram = offered.anagram ? copy_text(offered.anagram()) : std::string();
    std::string list = offered.list ? copy_text(offered.list()) : std::string();
    if (anagram == copied_anagram_ && list == copied_list_) return;
    copied_anagram_ = std::move(anagram);
    copied_list_ = std::move(list);
    page_copy_texts(copied_anagram_.c_str(), copied_list_.c_str());
  }

  PagePainter painter_;
  double start_;
  std::deque<std::function<void()>> tasks_;
  bool interrupted_ = false;
  std::string copied_anagram_, copied_list_;
};

// Text for the clipboard: code page 437 in UTF-8, its line ends as line ends (not the pictures
// code page 437 draws for them).
std::string copy_text(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    if (ch == '\n') {
      out += '\n';
    } else {
      out += console::cp437_utf8(static_cast<std::uint8_t>(ch));
    }
  }
  return out;
}

std::optional<GlyphBitmaps> page_font() {
  GlyphBitmaps g;
  if (page_font_size(console::kCp437ToUnicode.data(), &g.width, &g.height) == 0) return std::nullopt;
  if (g.height < 1 || g.height > 64) return std::nullopt;
  g.rows.resize(256u * static_cast<std::size_t>(g.height));
  page_font_rows(g.rows.data());
  if (!g.usable()) return std::nullopt;
  return g;
}

}  // namespace

bool post_to_program(std::function<void()> task) {
  if (g_console == nullptr) return false;
  g_console->post(std::move(task));
  return true;
}

void folder_changed() {
  if (g_console != nullptr) g_console->folder_changed();
}

}  // namespace web

// The page's console: the one run_on_console (console/console.h) the program is linked with.
int console::run_on_console(const std::function<int(console::Console&)>& body) {
  using namespace web;
  std::optional<GlyphBitmaps> glyphs = page_font();
  if (!glyphs) {
    std::fputs("rotaletterino: the page gave no usable font\n", stderr);
    page_ended(1);
    return 1;
  }
  console::RunEnd end;
  {
    WebConsole con(std::move(*glyphs));
    end = run_body(con, body);
  }
  const int code = told(end);
  page_ended(code);
  return code;
}

// The page's key events (web/page.js): the key value and the modifiers (1 SHIFT, 2 CTRL, 4 ALT,
// 8 ALTGR, 16 the system's key). Returns 1 when the browser must leave the key alone.
extern "C" EMSCRIPTEN_KEEPALIVE int rl_page_key(const char* key, int modifiers) {
  if (web::g_console == nullptr) return 0;
  const web::WebKeyEvent event{key,
                               (modifiers & 1) != 0,
                               (modifiers & 2) != 0,
                               (modifiers & 4) != 0,
                               (modifiers & 8) != 0,
                               (modifiers & 16) != 0};
  return web::g_console->press(event) ? 1 : 0;
}
