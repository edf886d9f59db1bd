// What the terminal can show, and the frame encoder that turns the cell model into the bytes that update it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace terminal {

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
  // Erasing (ECH, EL, ED) fills with the pen's background, not the terminal's default
  // (back-colour erase): a run of blanks costs a few bytes instead of one a cell.
  bool back_colour_erase = false;
  // REP repeats the character before it; known only once the terminal has answered for itself.
  bool repeat = false;

  // From TERM, the locale variables (LC_ALL, then LC_CTYPE, then LANG) and TMUX (set inside a
  // tmux pane, whatever TERM says); null means unset.
  static TerminalTraits from(const char* term, const char* lc_all, const char* lc_ctype, const char* lang,
                             const char* tmux = nullptr);
  static TerminalTraits from_environment();
};

// The ASCII character shown for a code page 437 byte where the locale is not UTF-8.
char ascii_stand_in(std::uint8_t cp437);

// The primary device attributes reply's first number (CSI ? n ... c) says the terminal's class:
// 62 and above (VT220 and later) are the terminal emulators that implement ECMA-48 whole, REP
// included; the VT100-level answers (1, 6) come from the Linux console, tmux, screen and libvterm,
// which are not all to be trusted with it.
bool repeat_from_device_class(int first_number);

// Keeps the last frame presented and writes only what changed, choosing for each run the fewest
// bytes: the cheapest cursor motion (a position, a move forward, a line feed, or the unchanged
// cells written again), blanks erased in their background where the terminal fills so, and
// repeated characters with REP where it has it. Attributes are sent only where they differ from
// the cell written before. Autowrap is expected off, so writing column 80 never scrolls.
class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalTraits traits);

  // The terminal's size, where known: an erase to the end of a line, or a clear in our
  // colours, would spill past our 80x25 on a larger terminal.
  void set_terminal_size(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
  }
  // The terminal said it has REP.
  void allow_repeat() { traits_.repeat = true; }

  // Appends to out the bytes that bring the terminal from the last frame to this one.
  void encode(const console::Screen& screen, std::string& out);
  // The terminal's content is unknown (first frame, resize, a note written over it): the next
  // frame clears the terminal and is drawn whole.
  // The cursor's visibility and shape are sent again too.
  void invalidate() {
    valid_ = false;
    seen_screen_ = nullptr;
    pen_.reset();
    row_ = col_ = 0;
    cursor_visible_.reset();
    cursor_shape_.reset();
  }
  bool valid() const { return valid_; }

 private:
  // The terminal's own attributes for a cell, as this terminal can show them.
  struct Pen {
    std::uint8_t fg = 0;  // SGR foreground number
    std::uint8_t bg = 0;  // SGR background number
    bool bold = false;
    bool blink = false;
    // Four bytes compared at once: pens are compared for every cell a cursor motion passes.
    friend bool operator==(const Pen& a, const Pen& b) {
      return std::memcmp(&a, &b, sizeof(Pen)) == 0;
    }
  };
  static_assert(sizeof(Pen) == 4, "a pen has no padding to compare");
  Pen pen_for(const console::Cell& c) const;
  // The pen of a cell's colours, from the table made for this terminal.
  const Pen& cell_pen(const console::Cell& c) const { return pens_[colour_index(c)]; }
  static std::size_t colour_index(const console::Cell& c) {
    return static_cast<std::size_t>((c.fg & 15) | (c.bg & 15) << 4 | (c.blink ? 256 : 0));
  }
  void set_pen(const Pen& p, std::string& out);
  // The cheapest way from where the cursor stands to a cell of the row being drawn; row is that
  // row's cells, whose unchanged ones may be written again to get there.
  struct Motion {
    bool position = false;  // CUP; else feeds line feeds, then the way across the row
    int feeds = 0;
    int across = 0;
  };
  int move_cost(int row, int col, const console::Cell* cells, Motion& how) const;
  int across_cost(int from_col, int col, const console::Cell* cells, int& how) const;
  // Writing again the cells from from_col up to col, where all of them are in the pen.
  int rewrite_cost(int from_col, int col, const console::Cell* cells) const;
  void move_to(int row, int col, const console::Cell* cells, std::string& out);
  int char_bytes(const console::Cell& c) const { return glyphs_[c.ch].size; }
  void append_glyph(std::uint8_t ch, std::string& out) const {
    if (ch >= 0x20 && ch < 0x7F) {
      out.push_back(static_cast<char>(ch));  // ASCII, as most are: itself, in every locale
    } else {
      const Glyph& g = glyphs_[ch];
      out.append(g.bytes, g.size);
    }
  }
  void put_char(const console::Cell& c, std::string& out) {
    append_glyph(c.ch, out);
    // With autowrap off the cursor stays on column 80 after writing it; taken as unknown there,
    // as terminals differ on whether a wrap is pending.
    col_ = (col_ != 0 && col_ < console::kCols) ? col_ + 1 : 0;
  }
  // The terminal cleared: in the colours of the screen's commonest blank where the terminal fills
  // so and is exactly 80x25 (true is returned), else in its own.
  bool clear(const console::Screen& screen, std::string& out);
  bool clears_in_colour() const {
    return traits_.back_colour_erase && cols_ == console::kCols && rows_ == console::kRows;
  }
  void encode_row(int row, const console::Cell* cells, console::Cell* last, std::string& out);
  void encode_cells(const console::Screen& screen, std::string& out);
  bool row_may_differ(const console::Screen& screen, int row) const {
    return seen_screen_ != &screen || screen.row_version(row) != seen_versions_[static_cast<std::size_t>(row - 1)];
  }

  // How a code page 437 byte is sent: its UTF-8 form, or its ASCII stand-in.
  struct Glyph {
    char bytes[3];
    std::uint8_t size;
  };

  TerminalTraits traits_;
  std::array<Glyph, 256> glyphs_{};
  std::array<Pen, 16 * 16 * 2> pens_{};  // by colour_index
  std::array<console::Cell, console::kRows * console::kCols> last_{};
  bool valid_ = false;
  int cols_ = 0, rows_ = 0;  // the terminal's size; 0 when unknown
  std::optional<Pen> pen_;   // unknown after a reset
  int row_ = 0, col_ = 0;  // where the terminal's cursor stands; 0 when unknown
  std::string scratch_;    // one way of sending a large change, while the other is tried
  // The row versions of the screen last encoded: a row whose version has not moved is not compared.
  const console::Screen* seen_screen_ = nullptr;
  std::array<std::uint32_t, console::kRows> seen_versions_{};
  std::optional<bool> cursor_visible_;
  std::optional<console::CursorShape> cursor_shape_;
};

}  // namespace terminal
