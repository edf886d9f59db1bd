// The frame encoder: only changed runs are sent, attributes only where they change, colours as the terminal
// can show them.
#include "terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/screen.h"

using namespace console;
using namespace terminal;
using namespace console::literals;

namespace {

TerminalTraits sixteen() {
  return TerminalTraits::from("xterm-256color", nullptr, nullptr, "it_IT.UTF-8");
}

// An encoder that has already presented the screen as it stands, on a terminal of a size not known
// unless given.
struct Presented {
  explicit Presented(TerminalTraits t = sixteen(), int cols = 0, int rows = 0) : enc(t) {
    enc.set_terminal_size(cols, rows);
    enc.encode(s, first);
  }
  std::string next() {
    std::string out;
    enc.encode(s, out);
    return out;
  }
  Screen s;
  FrameEncoder enc;
  std::string first;
};

std::string times(int n, std::string_view what) {
  std::string out;
  for (int i = 0; i < n; ++i) out += what;
  return out;
}

}  // namespace

TEST(FrameEncoder, FirstFrameClearsThenDrawsWhatTheClearLeftOut) {
  Screen s;
  s.locate(25, 80);
  s.print("Z");
  // A terminal of unknown size is cleared in its own colours (they may show past our 80x25); each
  // row of blanks is then erased in ours, moving down a row with a line feed.
  terminal::FrameEncoder unknown(sixteen());
  std::string out;
  unknown.encode(s, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m\x1b[80X" + times(23, "\n\x1b[80X") +
                     "\n\x1b[79X\x1b[80GZ\x1b[?25l");
  // Exactly 80x25: cleared in the commonest blank's colours, which leaves only the Z to write.
  terminal::FrameEncoder exact(sixteen());
  exact.set_terminal_size(80, 25);
  out.clear();
  exact.encode(s, out);
  EXPECT_EQ(out, "\x1b[0;37;40m\x1b[2J\x1b[25;80HZ\x1b[?25l");
  // Without back-colour erase every cell is written, as the clear leaves the terminal's colours.
  terminal::FrameEncoder plain(TerminalTraits::from("screen", nullptr, nullptr, "C.UTF-8"));
  plain.set_terminal_size(80, 25);
  out.clear();
  plain.encode(s, out);
  EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m")) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 1999);
}

TEST(FrameEncoder, AScreenChangedWholeIsClearedInItsColoursWhereThatIsShorter) {
  auto page = [](Presented& p) {
    p.s.color(0, 7);
    p.s.clear_screen();
    p.s.locate(12, 30);
    p.s.print("Aiuto");
    return p.next();
  };
  Presented exact(sixteen(), 80, 25);
  EXPECT_EQ(page(exact), "\x1b[30;47m\x1b[2J\x1b[12;30HAiuto");
  // A clear would show our colours past the 80x25 of a larger terminal: row by row instead.
  Presented larger(sixteen(), 100, 30);
  const std::string rows = page(larger);
  EXPECT_EQ(rows.find("\x1b[2J"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("\x1b[K"), std::string::npos) << rows;
}

TEST(FrameEncoder, NothingChangedSendsNothing) {
  Presented p;
  EXPECT_EQ(p.next(), "");
}

TEST(FrameEncoder, SmallChangeSendsOnlyThatRun) {
  Presented p;
  p.s.locate(5, 10);
  p.s.print("abc");
  EXPECT_EQ(p.next(), "\x1b[5;10Habc");
}

TEST(FrameEncoder, EachRunIsPositionedOnce) {
  Presented p;
  p.s.locate(1, 1);
  p.s.print("ab");
  p.s.locate(1, 6);
  p.s.print("c");
  p.s.locate(2, 80);
  p.s.print("d");
  // Three unchanged blanks in the pen are written again (3 bytes, against 4 to move over them);
  // row 2 is reached with a line feed and a column.
  EXPECT_EQ(p.next(), "\x1b[Hab   c\n\x1b[80Gd");
}

TEST(FrameEncoder, CursorMovesTheCheapestWay) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    const char* bytes;
  };
  const Case cases[] = {
      {"past twenty unchanged cells: to the column",
       [](Screen& s) {
         s.locate(1, 1);
         s.print("ab");
         s.locate(1, 23);
         s.print("c");
       },
       "\x1b[Hab\x1b[23Gc"},
      {"past a cell in another colour than the pen: forward, not written again",
       [](Screen& s) {
         s.color(7, 1);
         s.locate(2, 3);
         s.print("   ");
         s.color(7, 0);
         s.locate(2, 1);
         s.print("a");
         s.locate(2, 7);
         s.print("b");
       },
       // column 2 written again in the pen (1 byte); column 6 is in another pen than blue
       "\x1b[2Ha \x1b[44m   \x1b[C\x1b[40mb"},
      {"to the start of the next row: CR LF",
       [](Screen& s) {
         s.locate(3, 5);
         s.print("a");
         s.locate(4, 1);
         s.print("b");
       },
       "\x1b[3;5Ha\r\nb"},
      {"two rows down to column 1: CR and two line feeds",
       [](Screen& s) {
         s.locate(3, 5);
         s.print("a");
         s.locate(5, 1);
         s.print("b");
       },
       "\x1b[3;5Ha\r\n\nb"},
      {"the next row's column 2: CR LF and the blank before it written again",
       [](Screen& s) {
         s.locate(3, 10);
         s.print("a");
         s.locate(4, 2);
         s.print("b");
       },
       "\x1b[3;10Ha\r\n b"},
      {"the cursor two cells back: backspaces",
       [](Screen& s) {
         s.locate(5, 5);
         s.print("abc");
         s.locate(5, 6);
         s.show_cursor(true);
       },
       "\x1b[5;5Habc\b\b\x1b[3 q\x1b[?25h"},
      {"far away: a position",
       [](Screen& s) {
         s.locate(1, 1);
         s.print("a");
         s.locate(20, 40);
         s.print("b");
       },
       "\x1b[Ha\x1b[20;40Hb"},
  };
  for (const Case& c : cases) {
    Presented p;
    c.change(p.s);
    EXPECT_EQ(p.next(), c.bytes) << c.what;
  }
}

TEST(FrameEncoder, BlankRunsErasedWhereThatCostsLess) {
  // Blanks in blue from column 30; with text after them or up to the end of the row.
  auto blanks = [](Screen& s, int count, const char* after) {
    s.color(7, 1);
    s.locate(10, 30);
    s.print(std::string(static_cast<std::size_t>(count), ' '));
    s.print(after);
  };
  struct Case {
    const char* what;
    const char* term;
    int cols;
    int count;
    const char* after;
    std::string bytes;
  };
  const Case cases[] = {
      {"to the end of an 80-column row: EL", "xterm-256color", 80, 51, "", "\x1b[10;30H\x1b[44m\x1b[K"},
      {"to the end of a wider terminal's row: ECH", "tmux-256color", 100, 51, "",
       "\x1b[10;30H\x1b[44m\x1b[51X"},
      {"twenty before text: ECH, then to the column", "xterm-256color", 80, 20, "x",
       "\x1b[10;30H\x1b[44m\x1b[20X\x1b[50Gx"},
      {"three before text: written", "xterm-256color", 80, 3, "x", "\x1b[10;30H\x1b[44m   x"},
      {"no back-colour erase: written", "screen", 80, 51, "", "\x1b[10;30H\x1b[44m" + std::string(51, ' ')},
  };
  for (const Case& c : cases) {
    Presented p(TerminalTraits::from(c.term, nullptr, nullptr, "C.UTF-8"), c.cols, 25);
    blanks(p.s, c.count, c.after);
    EXPECT_EQ(p.next(), c.bytes) << c.what;
  }
}

TEST(FrameEncoder, RepeatedCharactersByRepOnlyWhereTheTerminalHasIt) {
  auto line = [](Presented& p) {
    p.s.locate(3, 1);
    p.s.print(std::string(30, '\xCD'));  // ═, three bytes in UTF-8
    return p.next();
  };
  Presented without;
  EXPECT_EQ(line(without), "\x1b[3H" + times(30, "\xE2\x95\x90"));
  Presented with;
  with.enc.allow_repeat();
  EXPECT_EQ(line(with), "\x1b[3H\xE2\x95\x90\x1b[29b");
  // A blank run the terminal cannot erase in colour is repeated too.
  Presented blanks(TerminalTraits::from("screen", nullptr, nullptr, "C.UTF-8"));
  blanks.enc.allow_repeat();
  blanks.s.color(7, 1);
  blanks.s.locate(3, 1);
  blanks.s.print(std::string(80, ' '));
  EXPECT_EQ(blanks.next(), "\x1b[3H\x1b[44m \x1b[79b");
}

TEST(FrameEncoder, DeviceClassDecidesRep) {
  for (const auto& [number, rep] : {std::pair{1, false}, {6, false}, {61, false}, {62, true}, {65, true}}) {
    EXPECT_EQ(terminal::repeat_from_device_class(number), rep) << number;
  }
}

TEST(FrameEncoder, RewritingTheSameCharacterIsNoChange) {
  Presented p;
  p.s.locate(3, 3);
  p.s.print("   ");  // blanks in 7 on 0 over blanks in 7 on 0
  EXPECT_EQ(p.next(), "");
}

TEST(FrameEncoder, AttributesOnlyWhereTheyChange) {
  Presented p;
  p.s.locate(3, 1);
  p.s.color(4, 15);  // red on bright white
  p.s.print("ab");
  p.s.print("cd");
  p.s.color(15, 0);
  p.s.print("ef");
  p.s.color(31, 1);  // blinking bright white on blue
  p.s.print("g");
  p.s.color(15, 1);
  p.s.print("h");
  EXPECT_EQ(p.next(), "\x1b[3H\x1b[31;107mabcd\x1b[97;40mef\x1b[5;44mg\x1b[25mh");
}

TEST(FrameEncoder, ProgramColoursMapToTheTerminalPalette) {
  // Program 1 is blue and 4 is red; ANSI numbers them the other way round. The pen stands at
  // 7 on 0 before each change, so only what differs from it is sent.
  struct Case {
    int fg, bg;
    const char* sgr;
  };
  const Case cases[] = {
      {1, 0, "\x1b[34m"}, {4, 0, "\x1b[31m"},    {6, 0, "\x1b[33m"},      {3, 0, "\x1b[36m"},
      {5, 0, "\x1b[35m"}, {9, 0, "\x1b[94m"},    {12, 0, "\x1b[91m"},     {14, 0, "\x1b[93m"},
      {8, 0, "\x1b[90m"}, {0, 7, "\x1b[30;47m"}, {0, 11, "\x1b[30;106m"}, {2, 10, "\x1b[32;102m"},
  };
  for (const Case& c : cases) {
    Presented p;
    p.s.color(c.fg, c.bg);
    p.s.locate(1, 1);
    p.s.print("x");
    EXPECT_EQ(p.next(), std::string("\x1b[H") + c.sgr + "x") << c.fg << " on " << c.bg;
  }
}

TEST(FrameEncoder, EightColourTerminalsShowBrightAsBoldAndDarkBackground) {
  Presented p(TerminalTraits::from("xterm", nullptr, nullptr, "C.UTF-8"));
  p.s.locate(1, 1);
  p.s.color(4, 15);  // red on bright white: white is the nearest background
  p.s.print("a");
  p.s.color(14, 1);  // yellow on blue
  p.s.print("b");
  p.s.color(7, 0);
  p.s.print("c");
  EXPECT_EQ(p.next(), "\x1b[H\x1b[31;47ma\x1b[1;33;44mb\x1b[22;37;40mc");
}

TEST(FrameEncoder, LinuxConsoleShowsBrightBackgroundAsBlink) {
  Presented p(TerminalTraits::from("linux", nullptr, nullptr, "C.UTF-8"));
  p.s.locate(1, 1);
  p.s.color(4, 15);
  p.s.print("a");
  p.s.color(4, 7);
  p.s.print("b");
  EXPECT_EQ(p.next(), "\x1b[H\x1b[5;31;47ma\x1b[25mb");
}

TEST(FrameEncoder, CharactersAsUtf8OrAsciiStandIns) {
  const std::string text = std::string("\x8A\x18\x19\xAE\xAF\xC4\xB0", 7);  // è ↑ ↓ « » ─ ░
  Presented utf8;
  utf8.s.locate(1, 1);
  utf8.s.print(text);
  EXPECT_EQ(utf8.next(), "\x1b[H\xC3\xA8\xE2\x86\x91\xE2\x86\x93\xC2\xAB\xC2\xBB\xE2\x94\x80\xE2\x96\x91");

  Presented ascii(TerminalTraits::from("xterm-256color", nullptr, nullptr, "C"));
  ascii.s.locate(1, 1);
  ascii.s.print(text);
  EXPECT_EQ(ascii.next(), "\x1b[He^v\"\"-#");
}

TEST(FrameEncoder, CursorPlacedShapedAndShownOnlyWhenItChanges) {
  Presented p;
  p.s.locate(10, 5);
  p.s.show_cursor(true);
  EXPECT_EQ(p.next(), "\x1b[10;5H\x1b[3 q\x1b[?25h");
  p.s.cursor_shape(console::CursorShape::Block);
  EXPECT_EQ(p.next(), "\x1b[1 q");
  p.s.print("x");  // written where the terminal's cursor stands, which then stands where the program's is
  EXPECT_EQ(p.next(), "x");
  p.s.show_cursor(false);
  EXPECT_EQ(p.next(), "\x1b[?25l");
}

TEST(FrameEncoder, CursorAfterColumn80StaysOnColumn80) {
  Presented p;
  p.s.locate(4, 80);
  p.s.print("x");
  p.s.show_cursor(true);
  EXPECT_EQ(p.next(), "\x1b[4;80Hx\x1b[80G\x1b[3 q\x1b[?25h");
}

TEST(FrameEncoder, InvalidateRedrawsTheWholeFrame) {
  Presented p;
  p.enc.invalidate();
  EXPECT_EQ(p.next(), p.first);
}

TEST(TerminalTraits, ReadFromTermAndLocale) {
  using C = TerminalTraits::Colours;
  struct Case {
    const char *term, *lc_all, *lc_ctype, *lang;
    C colours;
    bool utf8, linux_console, resizable_window, back_colour_erase;
    const char* tmux = nullptr;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, "en_US.UTF-8", C::Sixteen, true, false, true, true},
      {"xterm", nullptr, nullptr, "en_US.utf8", C::Eight, true, false, true, true},
      {"rxvt-unicode-256color", nullptr, nullptr, "C.UTF-8", C::Sixteen, true, false, true, true},
      {"linux", nullptr, nullptr, "C.UTF-8", C::LinuxConsole, true, true, false, true},
      {"tmux-256color", nullptr, nullptr, "C", C::Sixteen, false, false, false, true},
      {"screen", "", "it_IT.UTF-8", "C", C::Sixteen, true, false, false, false},
      {"screen", nullptr, nullptr, "C", C::Sixteen, false, false, false, true, "/tmp/tmux-0/default,1,0"},
      {"screen.xterm-256color-bce", nullptr, nullptr, "C", C::Sixteen, false, false, false, true},
      {"st-256color", nullptr, nullptr, "C", C::Sixteen, false, false, false, false},
      {"vt100", "C", "it_IT.UTF-8", "it_IT.UTF-8", C::Eight, false, false, false, false},
      {nullptr, nullptr, nullptr, nullptr, C::Sixteen, false, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalTraits t = TerminalTraits::from(c.term, c.lc_all, c.lc_ctype, c.lang, c.tmux);
    const std::string who = c.term ? c.term : "(no TERM)";
    EXPECT_EQ(t.colours, c.colours) << who;
    EXPECT_EQ(t.utf8, c.utf8) << who;
    EXPECT_EQ(t.linux_console, c.linux_console) << who;
    EXPECT_EQ(t.resizable_window, c.resizable_window) << who;
    EXPECT_EQ(t.back_colour_erase, c.back_colour_erase) << who;
  }
}
