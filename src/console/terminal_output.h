// What the terminal can show, and the frame encoder that turns the cell model into the bytes that update it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// What the terminal is known to do, read from the environment.
struct TerminalTraits {
  enum class Colours {
    Sixteen,       // SGR 90-97 and 100-107 for the bright colours
    Eight,         // bright foreground as bold; a bright background as its dark hue
    LinuxConsole,  // bright foreground as bold; bright background by blink, which it shows so
  };
  Colours colours = Colours::Sixteen;
  bool utf8 = true;            // the locale is UTF-8: characters as Unicode, else ASCII stand-ins
  bool linux_console = false;  // its own cursor shapes (CSI ? n c); no title, no kitty protocol
  // The program may ask for a larger window (CSI 8;rows;cols t). Only where TERM names a
  // terminal that resizes its own window on that request; a multiplexer's pane and the Linux
  // console cannot grow.
  bool resizable_window = false;

  // From TERM and the locale variables (LC_ALL, then LC_CTYPE, then LANG); null means unset.
  static TerminalTraits from(const char* term, const char* lc_all, const char* lc_ctype, const char* lang);
  static TerminalTraits from_environment();
};

// The ASCII character shown for a code page 437 byte where the locale is not UTF-8.
char ascii_stand_in(std::uint8_t cp437);

// Keeps the last frame presented and writes only what changed: the cursor is positioned once
// per run of changed cells, and attributes are sent only where they differ from the cell
// written before. Autowrap is expected off, so writing column 80 never scrolls.
class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalTraits traits) : traits_(traits) {}

  // Appends to out the bytes that bring the terminal from the last frame to this one.
  void encode(const Screen& screen, std::string& out);
  // The terminal's content is unknown (first frame, resize, a note written over it): the next
  // frame clears the terminal and is drawn whole.
  // The cursor's visibility and shape are sent again too.
  void invalidate() {
    valid_ = false;
    cursor_visible_.reset();
    cursor_shape_.reset();
  }
  bool valid() const { return valid_; }

 private:
  // The terminal's own attributes for a cell, as this terminal can show them.
  struct Pen {
    int fg = 0;  // SGR foreground number
    int bg = 0;  // SGR background number
    bool bold = false;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  Pen pen_for(const Cell& c) const;
  void set_pen(const Pen& p, std::string& out);
  void move_to(int row, int col, std::string& out);

  TerminalTraits traits_;
  std::array<Cell, kRows * kCols> last_{};
  bool valid_ = false;
  std::optional<Pen> pen_;  // unknown after a reset
  int row_ = 0, col_ = 0;   // where the terminal's cursor stands; 0 when unknown
  std::optional<bool> cursor_visible_;
  std::optional<CursorShape> cursor_shape_;
};

}  // namespace console
