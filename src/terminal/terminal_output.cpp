// The frame encoder: cells to UTF-8 (or ASCII), the program's colours to SGR, and the diff between frames.
#include "terminal/terminal_output.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <string>

#include "console/cp437.h"

namespace terminal {

namespace {

bool is_utf8_locale(const char* value) {
  std::string v(value);
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
}

const char* first_set(const char* a, const char* b, const char* c) {
  for (const char* v : {a, b, c}) {
    if (v != nullptr && *v != '\0') return v;
  }
  return nullptr;
}

// The program numbers colours as the PC did (1 blue, 4 red); ANSI the other way round.
int ansi_hue(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

// Row, column and SGR numbers: 0 to 107.
void append_number(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

}  // namespace

TerminalTraits TerminalTraits::from(const char* term, const char* lc_all, const char* lc_ctype, const char* lang,
                                    const char* tmux) {
  TerminalTraits t;
  const std::string_view name = term != nullptr ? term : "";
  if (name == "linux") {
    t.colours = Colours::LinuxConsole;
    t.linux_console = true;
  } else if (name == "xterm" || name == "ansi" || name.starts_with("vt")) {
    t.colours = Colours::Eight;  // these terminal descriptions promise eight colours only
  }
  // xterm (with its window operations allowed), VTE, Konsole, PuTTY, mintty and iTerm2 all call
  // themselves xterm-something; rxvt-unicode honours it too. tmux and screen (TERM screen-* or
  // tmux-*) size their panes themselves.
  for (std::string_view family : {"xterm", "rxvt", "putty", "konsole"}) {
    if (name.starts_with(family)) t.resizable_window = true;
  }
  // Back-colour erase by what the terminal is known to be. xterm and every terminal that calls
  // itself xterm-something (VTE, Konsole, kitty, iTerm2, PuTTY, mintty), rxvt, the Linux console,
  // and tmux (which fills with the background whatever terminal it runs in) all erase in the
  // pen's background. screen does only when told to (defbce), and its TERM then says -bce; a
  // terminal not named here keeps the plain encoding.
  for (std::string_view family : {"xterm", "rxvt", "linux", "vte", "konsole", "putty", "tmux", "alacritty", "foot"}) {
    if (name.starts_with(family)) t.back_colour_erase = true;
  }
  if (name.ends_with("-bce") || (tmux != nullptr && *tmux != '\0' && name.starts_with("screen"))) {
    t.back_colour_erase = true;
  }
  const char* locale = first_set(lc_all, lc_ctype, lang);
  t.utf8 = locale != nullptr && is_utf8_locale(locale);
  return t;
}

TerminalTraits TerminalTraits::from_environment() {
  return from(std::getenv("TERM"), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
              std::getenv("TMUX"));
}

bool repeat_from_device_class(int first_number) { return first_number >= 62; }

char ascii_stand_in(std::uint8_t b) {
  // Pictures of the control codes: arrows as arrowheads, the rest as a plain mark.
  static constexpr std::string_view kLow = " oo******oooo***><|!PS-|^v><L-^v";
  static_assert(kLow.size() == 32);
  // 0x80-0xFF: accented letters as the plain letter, « » as quotes, lines and blocks as + - | = #.
  static constexpr std::string_view kHigh =
      "CueaaaaceeeiiiAA"
      "EaAooouuyOUcLYPf"
      "aiounNao?--22!\"\""
      "###|++++++|+++++"
      "++++-++++++++=++"
      "+++++++++++#####"
      "aBGpSsutFOOd8fen"
      "=+><()/~o..vn2# ";
  static_assert(kHigh.size() == 128);
  if (b < 0x20) return kLow[b];
  if (b < 0x7F) return static_cast<char>(b);
  if (b == 0x7F) return '^';
  return kHigh[b - 0x80];
}

FrameEncoder::FrameEncoder(TerminalTraits traits) : traits_(traits) {
  // Worked out once: a frame looks each cell's character and colours up.
  for (int b = 0; b < 256; ++b) {
    Glyph& g = glyphs_[static_cast<std::size_t>(b)];
    if (traits_.utf8) {
      const std::string_view form = console::cp437_utf8(static_cast<std::uint8_t>(b));
      std::copy(form.begin(), form.end(), g.bytes);
      g.size = static_cast<std::uint8_t>(form.size());
    } else {
      g.bytes[0] = ascii_stand_in(static_cast<std::uint8_t>(b));
      g.size = 1;
    }
  }
  for (int i = 0; i < static_cast<int>(pens_.size()); ++i) {
    const console::Cell c{' ', static_cast<std::uint8_t>(i & 15), static_cast<std::uint8_t>(i >> 4 & 15),
                          i >= 256};
    pens_[static_cast<std::size_t>(i)] = pen_for(c);
  }
}

FrameEncoder::Pen FrameEncoder::pen_for(const console::Cell& c) const {
  int fg = 0, bg = 0;
  Pen p;
  p.blink = c.blink;
  switch (traits_.colours) {
    case TerminalTraits::Colours::Sixteen:
      fg = ((c.fg & 8) ? 90 : 30) + ansi_hue(c.fg);
      bg = ((c.bg & 8) ? 100 : 40) + ansi_hue(c.bg);
      break;
    case TerminalTraits::Colours::Eight:
      fg = 30 + ansi_hue(c.fg);
      p.bold = (c.fg & 8) != 0;
      bg = 40 + ansi_hue(c.bg);  // bright white falls to light grey, and so on
      break;
    case TerminalTraits::Colours::LinuxConsole:
      fg = 30 + ansi_hue(c.fg);
      p.bold = (c.fg & 8) != 0;
      bg = 40 + ansi_hue(c.bg);
      p.blink = c.blink || (c.bg & 8) != 0;  // the console shows blink as a bright background
      break;
  }
  p.fg = static_cast<std::uint8_t>(fg);
  p.bg = static_cast<std::uint8_t>(bg);
  return p;
}

void FrameEncoder::set_pen(const Pen& p, std::string& out) {
  if (pen_ && *pen_ == p) return;
  out += "\x1b[";
  const std::size_t first = out.size();
  auto add = [&out, first](int n) {
    if (out.size() != first) out += ';';
    append_number(out, n);
  };
  if (!pen_) {
    add(0);
    if (p.bold) add(1);
    if (p.blink) add(5);
    add(p.fg);
    add(p.bg);
  } else {
    if (p.bold != pen_->bold) add(p.bold ? 1 : 22);
    if (p.blink != pen_->blink) add(p.blink ? 5 : 25);
    if (p.fg != pen_->fg) add(p.fg);
    if (p.bg != pen_->bg) add(p.bg);
  }
  out += 'm';
  pen_ = p;
}

namespace {

// What a cell was before the terminal's own clear (its default colours): equal to no cell of ours.
constexpr console::Cell kCleared{0, 0xFF, 0xFF, false};

int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// CSI n and a final byte; the number is left out where it is the default, 1.
int csi_cost(int n) { return n == 1 ? 3 : 3 + digits(n); }

void append_csi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final;
}

// CUP in its shortest form.
int cup_cost(int row, int col) {
  if (row == 1 && col == 1) return 3;
  return 3 + digits(row) + (col == 1 ? 0 : 1 + digits(col));
}

// How the cursor goes along its row once on it.
enum class Across {
  kStay,
  kForward,        // CUF
  kRewrite,        // the cells between written again
  kBack,           // backspaces
  kColumn,         // CHA
  kReturn,         // CR, then nothing more
  kReturnRewrite,  // CR, then the cells before written again
  kReturnForward,  // CR, then CUF
};

constexpr int kMaxFeeds = 4;  // line feeds down to a row; past that a position is never dearer
constexpr int kMaxBackspaces = 3;
constexpr int kMaxRewrite = 12;  // past this a move forward is never dearer

bool is_blank(const console::Cell& c) {
  return c.ch == ' ';
}

// Cells compared as the four bytes they are: one comparison, not four.
bool same(const console::Cell& a, const console::Cell& b) {
  return console::cell_bits(a) == console::cell_bits(b);
}
bool same_colours(const console::Cell& a, const console::Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

// The first cell from i on that differs from what the terminal shows, or kCols: two cells a
// comparison over the unchanged stretches that most of a row is.
int first_change(const console::Cell* cells, const console::Cell* last, int i) {
  for (; i + 2 <= console::kCols; i += 2) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, cells + i, sizeof a);
    std::memcpy(&b, last + i, sizeof b);
    if (a != b) return same(cells[i], last[i]) ? i + 1 : i;
  }
  return i < console::kCols && same(cells[i], last[i]) ? i + 1 : i;
}

constexpr int kNever = 1 << 20;  // the cost of a way that cannot be taken

}  // namespace

int FrameEncoder::rewrite_cost(int from_col, int col, const console::Cell* cells) const {
  if (!pen_ || col - from_col > kMaxRewrite) return kNever;
  int bytes = 0;
  for (int c = from_col; c < col; ++c) {
    const console::Cell& cell = cells[c - 1];
    if (!(cell_pen(cell) == *pen_)) return kNever;
    bytes += char_bytes(cell);
  }
  return bytes;
}

int FrameEncoder::across_cost(int from_col, int col, const console::Cell* cells, int& how) const {
  if (from_col == col) {
    how = static_cast<int>(Across::kStay);
    return 0;
  }
  int best = csi_cost(col);
  how = static_cast<int>(Across::kColumn);
  auto consider = [&](int cost, Across a) {
    if (cost < best) {
      best = cost;
      how = static_cast<int>(a);
    }
  };
  if (from_col != 0 && col > from_col) {
    consider(csi_cost(col - from_col), Across::kForward);
    consider(rewrite_cost(from_col, col, cells), Across::kRewrite);
  }
  if (from_col != 0 && col < from_col && from_col - col <= kMaxBackspaces) consider(from_col - col, Across::kBack);
  if (col == 1) {
    consider(1, Across::kReturn);
  } else {
    consider(1 + rewrite_cost(1, col, cells), Across::kReturnRewrite);
    consider(1 + csi_cost(col - 1), Across::kReturnForward);
  }
  return best;
}

int FrameEncoder::move_cost(int row, int col, const console::Cell* cells, Motion& how) const {
  how = {};
  if (row == row_ && col == col_) return 0;
  int best = cup_cost(row, col);
  how.position = true;
  // Down by line feeds (the column stays), then along the row.
  if (row_ != 0 && row >= row_ && row - row_ <= kMaxFeeds) {
    int across = 0;
    const int cost = (row - row_) + across_cost(col_, col, cells, across);
    if (cost < best) {
      best = cost;
      how = {false, row - row_, across};
    }
  }
  return best;
}

void FrameEncoder::move_to(int row, int col, const console::Cell* cells, std::string& out) {
  Motion how;
  move_cost(row, col, cells, how);
  if (how.position) {
    out += "\x1b[";
    if (row != 1 || col != 1) {
      append_number(out, row);
      if (col != 1) {
        out += ';';
        append_number(out, col);
      }
    }
    out += 'H';
  } else {
    const auto across = static_cast<Across>(how.across);
    const bool returns = across == Across::kReturn || across == Across::kReturnRewrite || across == Across::kReturnForward;
    if (returns) out += '\r';  // CR LF, as a line ends
    if (how.feeds > 0) out.append(static_cast<std::size_t>(how.feeds), '\n');
    auto rewrite = [&](int from_col) {
      for (int c = from_col; c < col; ++c) append_glyph(cells[c - 1].ch, out);
    };
    switch (across) {
      case Across::kStay: break;
      case Across::kForward: append_csi(out, col - col_, 'C'); break;
      case Across::kRewrite: rewrite(col_); break;
      case Across::kBack: out.append(static_cast<std::size_t>(col_ - col), '\b'); break;
      case Across::kColumn: append_csi(out, col, 'G'); break;
      case Across::kReturn: break;
      case Across::kReturnRewrite: rewrite(1); break;
      case Across::kReturnForward: append_csi(out, col - 1, 'C'); break;
    }
  }
  row_ = row;
  col_ = col;
}

bool FrameEncoder::clear(const console::Screen& screen, std::string& out) {
  seen_screen_ = nullptr;  // every row differs from what the clear left
  if (clears_in_colour()) {
    // The terminal is exactly our 80x25: cleared in the colours of the commonest blank, whose
    // cells then need nothing more.
    std::array<std::uint16_t, 16 * 16 * 2> counts{};
    const console::Cell* commonest = nullptr;
    int most = 0;
    for (int r = 1; r <= console::kRows; ++r) {
      for (int c = 1; c <= console::kCols; ++c) {
        const console::Cell& cell = screen.at(r, c);
        if (!is_blank(cell)) continue;
        const int n = ++counts[static_cast<std::size_t>(((cell.fg & 15) * 16 + (cell.bg & 15)) * 2 + (cell.blink ? 1 : 0))];
        if (n > most) {
          most = n;
          commonest = &cell;
        }
      }
    }
    const console::Cell blank = commonest != nullptr ? *commonest : console::Cell{};
    set_pen(cell_pen(blank), out);
    out += "\x1b[2J";  // the cursor stays where it was
    last_.fill(blank);
    return true;
  }
  // Attributes off first, so the clear takes the terminal's own background outside our 80x25.
  out += "\x1b[0m\x1b[H\x1b[2J";
  pen_.reset();
  last_.fill(kCleared);
  row_ = 1;
  col_ = 1;
  return false;
}

void FrameEncoder::encode_row(int row, const console::Cell* cells, console::Cell* last, std::string& out) {
  const bool erase = traits_.back_colour_erase;
  const bool to_line_end = erase && cols_ == console::kCols;  // EL stays within our 80 columns
  int i = 0;
  for (;;) {
    i = first_change(cells, last, i);
    if (i >= console::kCols) return;
    const console::Cell& cell = cells[i];
    move_to(row, i + 1, cells, out);
    set_pen(cell_pen(cell), out);
    if (!traits_.repeat && !(erase && is_blank(cell))) {
      // Changed characters one after the other: each written where the last left the cursor,
      // the pen changed only where the colours do.
      put_char(cell, out);
      last[i++] = cell;
      while (i < console::kCols && !same(cells[i], last[i]) && !(erase && is_blank(cells[i]))) {
        if (!same_colours(cells[i], cells[i - 1])) set_pen(cell_pen(cells[i]), out);
        put_char(cells[i], out);
        last[i] = cells[i];
        ++i;
      }
      continue;
    }

    // The run of cells like this one, through the last of them that changed.
    int like_end = i + 1;
    int changed_end = i + 1;
    while (like_end < console::kCols && same(cells[like_end], cell)) {
      if (!same(cells[like_end], last[like_end])) changed_end = like_end + 1;
      ++like_end;
    }
    const int n = changed_end - i;
    const int width = char_bytes(cell);
    // Where the next change on this row is, to count what reaching it costs after each choice.
    const int next = first_change(cells, last, changed_end);
    auto then = [&](int from_col) {
      if (next >= console::kCols) return 0;
      const int saved = col_;
      col_ = from_col;
      Motion how;
      const int cost = move_cost(row, next + 1, cells, how);
      col_ = saved;
      return cost;
    };
    const int after_run = changed_end < console::kCols ? changed_end + 1 : 0;

    // Written cell by cell, passing over unchanged ones as cheaply as the cursor can.
    int plain = 0;
    for (int k = i; k < changed_end;) {
      if (!same(cells[k], last[k])) {
        plain += width;
        ++k;
        continue;
      }
      int gap = 0;
      while (k < changed_end && same(cells[k], last[k])) ++gap, ++k;
      plain += std::min(gap * width, csi_cost(gap));
    }
    enum class Way { Plain, Erase, EraseLine, Repeat } way = Way::Plain;
    int best = plain + then(after_run);
    if (n > 1 && traits_.repeat) {
      const int cost = width + csi_cost(n - 1) + then(after_run);
      if (cost < best) best = cost, way = Way::Repeat;
    }
    if (erase && is_blank(cell)) {
      if (const int cost = csi_cost(n) + then(i + 1); cost < best) best = cost, way = Way::Erase;
      if (to_line_end && like_end == console::kCols) {
        if (const int cost = 3 + then(i + 1); cost < best) best = cost, way = Way::EraseLine;
      }
    }
    switch (way) {
      case Way::Plain:
        for (int k = i; k < changed_end; ++k) {
          if (same(cells[k], last[k])) continue;
          move_to(row, k + 1, cells, out);
          put_char(cell, out);
        }
        break;
      case Way::Repeat:
        put_char(cell, out);
        append_csi(out, n - 1, 'b');
        col_ = after_run;
        break;
      case Way::Erase: append_csi(out, n, 'X'); break;
      case Way::EraseLine: out += "\x1b[K"; break;
    }
    for (int k = i; k < changed_end; ++k) last[k] = cell;
    i = changed_end;
  }
}

void FrameEncoder::encode_cells(const console::Screen& screen, std::string& out) {
  for (int r = 1; r <= console::kRows; ++r) {
    console::Cell* last_row = &last_[static_cast<std::size_t>((r - 1) * console::kCols)];
    // Most keys change a row or two: the rows not written to are not even compared.
    if (row_may_differ(screen, r)) encode_row(r, &screen.at(r, 1), last_row, out);
  }
}

void FrameEncoder::encode(const console::Screen& screen, std::string& out) {
  if (!valid_) {
    clear(screen, out);
    encode_cells(screen, out);
  } else {
    int changed_rows = 0;
    for (int r = 1; r <= console::kRows; ++r) {
      changed_rows +=
          row_may_differ(screen, r) &&
          first_change(&screen.at(r, 1), &last_[static_cast<std::size_t>((r - 1) * console::kCols)], 0) <
              console::kCols;
    }
    if (changed_rows <= console::kRows / 2 || !clears_in_colour()) {
      encode_cells(screen, out);
    } else {
      // Most of the screen changes (a page of help, a new screen): the changes alone, or a clear
      // in the new screen's commonest blank and what differs from it, whichever is shorter.
      const auto last = last_;
      const std::optional<Pen> pen = pen_;
      const int row = row_, col = col_;
      std::string& changes = scratch_;
      changes.clear();
      encode_cells(screen, changes);
      std::string cleared;
      const auto changes_last = last_;
      const std::optional<Pen> changes_pen = pen_;
      const int changes_row = row_, changes_col = col_;
      last_ = last;
      pen_ = pen;
      row_ = row;
      col_ = col;
      clear(screen, cleared);
      encode_cells(screen, cleared);
      if (changes.size() <= cleared.size()) {
        last_ = changes_last;
        pen_ = changes_pen;
        row_ = changes_row;
        col_ = changes_col;
        out += changes;
      } else {
        out += cleared;
      }
    }
  }
  valid_ = true;
  seen_screen_ = &screen;
  for (int r = 1; r <= console::kRows; ++r)
    seen_versions_[static_cast<std::size_t>(r - 1)] = screen.row_version(r);

  const console::Cursor& cur = screen.cursor();
  if (cur.visible) {
    move_to(cur.row, std::min(cur.col, console::kCols), &screen.at(cur.row, 1), out);
    if (cursor_shape_ != cur.shape) {
      if (traits_.linux_console)
        out += cur.shape == console::CursorShape::Block ? "\x1b[?6c" : "\x1b[?2c";
      else
        out +=
            cur.shape == console::CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";  // blinking block / underline
      cursor_shape_ = cur.shape;
    }
    if (cursor_visible_ != true) out += "\x1b[?25h";
  } else if (cursor_visible_ != false) {
    out += "\x1b[?25l";
  }
  cursor_visible_ = cur.visible;
}

}  // namespace terminal
