// The frame encoder: only changed runs are sent, attributes only where they change, colours as the terminal can show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal_output.h"

using namespace console;
using namespace console::literals;

namespace {

TerminalTraits sixteen() { return TerminalTraits::from("xterm-256color", nullptr, nullptr, "it_IT.UTF-8"); }

// An encoder that has already presented the screen as it stands.
struct Presented {
  explicit Presented(TerminalTraits t = sixteen()) : enc(t) {
    std::string first;
    enc.encode(s, first);
  }
  std::string next() {
    std::string out;
    enc.encode(s, out);
    return out;
  }
  Screen s;
  FrameEncoder enc;
};

}  // namespace

TEST(FrameEncoder, FirstFrameClearsAndDrawsEveryCell) {
  Screen s;
  s.locate(25, 80);
  s.print("Z");
  FrameEncoder enc(sixteen());
  std::string out;
  enc.encode(s, out);
  EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m")) << out;
  EXPECT_TRUE(out.ends_with("Z\x1b[?25l")) << out;
  // 2000 cells written one after the other, positioned once per row after the first.
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 1999);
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
  EXPECT_EQ(p.next(), "\x1b[Hab\x1b[1;6Hc\x1b[2;80Hd");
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
      {1, 0, "\x1b[34m"}, {4, 0, "\x1b[31m"}, {6, 0, "\x1b[33m"}, {3, 0, "\x1b[36m"},
      {5, 0, "\x1b[35m"}, {9, 0, "\x1b[94m"}, {12, 0, "\x1b[91m"}, {14, 0, "\x1b[93m"},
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
  p.s.cursor_shape(0, 7);  // full block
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
  EXPECT_EQ(p.next(), "\x1b[4;80Hx\x1b[4;80H\x1b[3 q\x1b[?25h");
}

TEST(FrameEncoder, InvalidateRedrawsTheWholeFrame) {
  Presented p;
  p.enc.invalidate();
  const std::string out = p.next();
  EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J")) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 2000);
}

TEST(TerminalTraits, ReadFromTermAndLocale) {
  using C = TerminalTraits::Colours;
  struct Case {
    const char *term, *lc_all, *lc_ctype, *lang;
    C colours;
    bool utf8, linux_console, resizable_window;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, "en_US.UTF-8", C::Sixteen, true, false, true},
      {"xterm", nullptr, nullptr, "en_US.utf8", C::Eight, true, false, true},
      {"rxvt-unicode-256color", nullptr, nullptr, "C.UTF-8", C::Sixteen, true, false, true},
      {"linux", nullptr, nullptr, "C.UTF-8", C::LinuxConsole, true, true, false},
      {"tmux-256color", nullptr, nullptr, "C", C::Sixteen, false, false, false},
      {"screen", "", "it_IT.UTF-8", "C", C::Sixteen, true, false, false},
      {"vt100", "C", "it_IT.UTF-8", "it_IT.UTF-8", C::Eight, false, false, false},
      {nullptr, nullptr, nullptr, nullptr, C::Sixteen, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalTraits t = TerminalTraits::from(c.term, c.lc_all, c.lc_ctype, c.lang);
    const std::string who = c.term ? c.term : "(no TERM)";
    EXPECT_EQ(t.colours, c.colours) << who;
    EXPECT_EQ(t.utf8, c.utf8) << who;
    EXPECT_EQ(t.linux_console, c.linux_console) << who;
    EXPECT_EQ(t.resizable_window, c.resizable_window) << who;
  }
}
