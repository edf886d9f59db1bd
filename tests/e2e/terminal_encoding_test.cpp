// The frame encoder's bytes read by a real terminal emulator (libvterm): every frame shows cell for cell as
// the program drew it, whatever the encoder chose, and never costs more than one position a run.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "terminal/terminal_output.h"

using namespace console;
using namespace terminal;

namespace {

// A terminal of a given size fed with the encoder's bytes.
class Model {
 public:
  Model(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // As the program sets the terminal up: no autowrap.
    feed("\x1b[?7l");
  }
  ~Model() { vterm_free(vt_); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
  std::pair<int, int> cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_, cols_;
};

int index_of(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// The program numbers colours as the PC did (1 blue, 4 red); the terminal's palette the other way.
int ansi(int colour) {
  return (colour & 8) | ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

// Every cell of the 80x25 shows what the screen holds; outside it, the terminal's own blank.
void expect_shows(const Model& m, const Screen& s, bool eight, const std::string& what) {
  int wrong = 0;
  for (int r = 1; r <= m.rows(); ++r) {
    for (int c = 1; c <= m.cols(); ++c) {
      const VTermScreenCell got = m.cell(r, c);
      const std::uint32_t ch = got.chars[0] == 0 ? ' ' : got.chars[0];
      if (r > kRows || c > kCols) {
        if (ch != ' ' || index_of(got.bg, false) != -1) ++wrong;
        continue;
      }
      const Cell& want = s.at(r, c);
      std::size_t i = 0;
      const std::string_view utf8 = cp437_utf8(want.ch);
      const char32_t want_ch = detail::decode_utf8(utf8.data(), utf8.size(), i);
      // Eight colours show a bright foreground as bold, a bright background as its dark hue.
      const int fg = eight ? ansi(want.fg) & 7 : ansi(want.fg);
      const int bg = eight ? ansi(want.bg) & 7 : ansi(want.bg);
      const bool same = ch == want_ch && index_of(got.fg, true) == fg && index_of(got.bg, false) == bg &&
                        (got.attrs.blink != 0) == want.blink &&
                        (!eight || (got.attrs.bold != 0) == ((want.fg & 8) != 0));
      if (!same && ++wrong <= 3) {
        ADD_FAILURE() << what << ": row " << r << " column " << c << " shows U+" << std::hex << ch << std::dec
                      << " " << index_of(got.fg, true) << " on " << index_of(got.bg, false)
                      << (got.attrs.blink ? " blinking" : "") << ", the screen holds " << int(want.ch) << " "
                      << int(want.fg) << " on " << int(want.bg) << (want.blink ? " blinking" : "");
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

int digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// SGR numbers of a sixteen-colour terminal.
int sgr_fg(int colour) {
  return ((colour & 8) ? 90 : 30) + (ansi(colour) & 7);
}
int sgr_bg(int colour) {
  return ((colour & 8) ? 100 : 40) + (ansi(colour) & 7);
}

// The bytes of the plain encoding of a change on a sixteen-colour terminal: a position for each
// run of changed cells (CUP in its shortest form), an SGR with the attributes that differ from
// the cell written before, each character, then the cursor placed.
std::size_t plain_bytes(const Screen& before, const Screen& after, bool whole) {
  std::size_t n = whole ? 11 : 0;  // SGR 0, home, clear
  int row = whole ? 1 : 0, col = whole ? 1 : 0;
  const Cell* pen = nullptr;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = after.at(r, c);
      if (!whole && cell == before.at(r, c)) continue;
      if (r != row || c != col) n += (r == 1 && c == 1) ? 3 : 3 + digits(r) + (c == 1 ? 0 : 1 + digits(c));
      std::vector<int> params;
      if (pen == nullptr) params = {0};  // the pen is taken as unknown
      if (pen == nullptr ? cell.blink : pen->blink != cell.blink) params.push_back(cell.blink ? 5 : 25);
      if (pen == nullptr || pen->fg != cell.fg) params.push_back(sgr_fg(cell.fg));
      if (pen == nullptr || pen->bg != cell.bg) params.push_back(sgr_bg(cell.bg));
      if (params.size() > 0) {
        n += 2 + params.size();
        for (int p : params) n += static_cast<std::size_t>(digits(p));
      }
      pen = &cell;
      n += cp437_utf8(cell.ch).size();
      row = r;
      col = c < kCols ? c + 1 : 0;
    }
  }
  const Cursor& cur = after.cursor();
  if (cur.visible && (cur.row != row || cur.col != col)) n += 3 + digits(cur.row) + 1 + digits(cur.col);
  return n + 5 + 6;  // the cursor's shape and its visibility
}

// Screens to go through: what the program draws, and what nothing draws.
struct Painter {
  std::mt19937 rng{20260315};
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // A page of the program's kind: a blinking title bar, boxes of lines, text in a few colours
  // over wide blank backgrounds, a status row.
  void page(Screen& s, int bg) {
    s.color(7, bg);
    s.clear_screen();
    s.color(31, 1);
    s.locate(1, 1);
    s.print(std::string(80, ' '));
    s.locate(1, 10);
    s.print("R O T A L E T T E R I N O");
    s.color(14, bg);
    s.locate(3, 1);
    s.print(std::string(1, '\xC9') + std::string(78, '\xCD') + '\xBB');
    for (int r = 4; r < 20; ++r) {
      s.locate(r, 1);
      s.print("\xBA");
      s.locate(r, 80);
      s.print("\xBA");
    }
    s.locate(20, 1);
    s.print(std::string(1, '\xC8') + std::string(78, '\xCD') + '\xBC');
    for (int k = 0; k < 12; ++k) {
      s.color(pick(16), pick(2) == 0 ? bg : pick(8));
      s.locate(4 + pick(16), 2 + pick(40));
      s.print(std::string(static_cast<std::size_t>(1 + pick(30)),
                          static_cast<char>(pick(3) == 0 ? ' ' : 'a' + pick(26))));
    }
    s.color(4, 15);
    s.locate(25, 42);
    s.print("(F1=HELP)");
  }

  // Random edits: letters, runs of one character, blanks in another colour, a row cleared.
  void edits(Screen& s, int count) {
    for (int k = 0; k < count; ++k) {
      s.color(pick(32), pick(16));
      s.locate(1 + pick(kRows), 1 + pick(kCols));
      const int len = std::min(1 + pick(k % 3 == 0 ? 60 : 6), kCols);
      const char ch = pick(4) == 0 ? ' ' : pick(2) == 0 ? '\xC4' : static_cast<char>('A' + pick(26));
      s.print(std::string(static_cast<std::size_t>(len), ch)
                  .substr(0, static_cast<std::size_t>(kCols - s.cursor().col + 1)));
    }
  }
};

struct Variant {
  const char* name;
  const char* term;
  bool repeat;
  int rows, cols;  // the terminal's size
};

// Frames from whole pages and from edits of them, each through a terminal that has the others.
void run_frames(const Variant& v) {
  TerminalTraits traits = TerminalTraits::from(v.term, nullptr, nullptr, "C.UTF-8");
  FrameEncoder enc(traits);
  enc.set_terminal_size(v.cols, v.rows);
  if (v.repeat) enc.allow_repeat();
  Model m(v.rows, v.cols);
  Painter p;
  Screen s, before;
  for (int frame = 0; frame < 60; ++frame) {
    const bool whole = frame % 15 == 0;
    if (whole) enc.invalidate();
    if (frame % 5 == 0)
      p.page(s, frame % 10 == 0 ? 0 : 1);
    else
      p.edits(s, 1 + frame % 7);
    s.locate(1 + p.pick(kRows), 1 + p.pick(kCols));
    s.show_cursor(frame % 2 == 0);
    std::string out;
    enc.encode(s, out);
    m.feed(out);
    const std::string what = std::string(v.name) + ", frame " + std::to_string(frame);
    const bool eight = traits.colours == TerminalTraits::Colours::Eight;
    expect_shows(m, s, eight, what);
    if (!eight) {
      EXPECT_LE(out.size(), plain_bytes(before, s, whole)) << what;
    }
    if (s.cursor().visible) {
      EXPECT_EQ(m.cursor(), std::make_pair(s.cursor().row, std::min(s.cursor().col, kCols))) << what;
    }
    before = s;
  }
}

}  // namespace

TEST(TerminalEncoding, EveryChoiceShowsTheFrameAndCostsNoMoreThanPlain) {
  const Variant variants[] = {
      {"back-colour erase, exactly 80x25", "xterm-256color", false, 25, 80},
      {"back-colour erase and REP", "xterm-256color", true, 25, 80},
      {"back-colour erase on a larger terminal", "tmux-256color", false, 30, 100},
      {"no back-colour erase (screen)", "screen", false, 25, 80},
      {"an unknown terminal with REP", "st-256color", true, 25, 80},
      {"eight colours", "xterm", false, 25, 80},
  };
  for (const Variant& v : variants) run_frames(v);
}
