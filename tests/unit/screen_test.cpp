// The cell model: print rules, wrap, scroll, numbers, clearing, screen read.
#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "console/screen.h"

using console::Screen;
using namespace console::literals;

namespace {
// Strips the blanks that pad a row to 80 columns, so a blank row gives "". Blanks a test printed
// at the end of a row vanish too; tests that care about the full width compare row_text itself.
std::string trimmed(const Screen& s, int row) {
  std::string t = s.row_text(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}
}  // namespace

// The second text is moved whole to row 5, its leading blank included, instead of being split at
// column 80. print_line then ends row 5, which leaves the cursor on row 6.
TEST(Screen, TextThatWouldPassColumn80StartsOnTheNextRow) {
  Screen s;
  s.locate(4, 1);
  s.print("Inserisci il nome del file ( <= 8 lettere, senza spazi");  // 55 characters
  s.print_line(" e senza estensione .ANA !)");                           // 27: does not fit in 26
  EXPECT_EQ(trimmed(s, 4), "Inserisci il nome del file ( <= 8 lettere, senza spazi");
  EXPECT_EQ(trimmed(s, 5), " e senza estensione .ANA !)");
  EXPECT_EQ(s.cursor().row, 6);
}

TEST(Screen, TextEndingExactlyInColumn80StaysOnItsRow) {
  Screen s;
  // Ten characters from column 71 fill columns 71 to 80, which are indexes 70 to 79 of row_text.
  s.locate(3, 71);
  s.print("0123456789");
  EXPECT_EQ(s.row_text(3).substr(70), "0123456789");
  s.newline();  // the line end after a full row makes no empty row
  EXPECT_EQ(s.cursor().row, 4);
  EXPECT_EQ(s.cursor().col, 1);
}

TEST(Screen, LongTextWrapsAtColumn80) {
  Screen s;
  s.locate(12, 1);
  // At 120 characters no row can hold the text, so it is split: indexes 0 to 79 fill row 12, and
  // the B at index 80 opens row 13 with 39 A's after it.
  std::string phrase(120, 'A');
  phrase[80] = 'B';
  s.print(phrase);
  EXPECT_EQ(s.row_text(12), std::string(80, 'A'));
  EXPECT_EQ(trimmed(s, 13), "B" + std::string(39, 'A'));
}

TEST(Screen, LineEndOnRow24ScrollsRows1To24Only) {
  Screen s;
  s.locate(1, 1);
  s.print("top");
  s.locate(25, 1);
  s.print("bottom line");
  // Set after the first two texts, so background 4 on row 24 can't come from them.
  s.color(14, 4);
  s.locate(24, 1);
  s.print("last");
  s.newline();
  EXPECT_EQ(trimmed(s, 23), "last");
  EXPECT_EQ(trimmed(s, 24), "");
  EXPECT_EQ(s.at(24, 1).bg, 4);  // the new row takes the current colours
  EXPECT_EQ(trimmed(s, 25), "bottom line");
  EXPECT_EQ(trimmed(s, 1), "");  // "top" scrolled away
  EXPECT_EQ(s.cursor().row, 24);

  s.locate(25, 1);
  s.newline();  // row 25 never scrolls
  EXPECT_EQ(trimmed(s, 25), "bottom line");
  EXPECT_EQ(trimmed(s, 23), "last");
}

TEST(Screen, FullRowWithoutLineEndOnRow24DoesNotScroll) {
  Screen s;
  s.locate(24, 1);
  s.print(std::string(80, 'x'));
  // Moving the cursor away must not release a scroll either, which would lift the x's to row 23.
  s.locate(1, 1);
  EXPECT_EQ(s.row_text(24), std::string(80, 'x'));
}

TEST(Screen, NumbersPrintWithLeadingAndTrailingBlank) {
  struct Case {
    long long n;
    const char* printed;
    const char* text;
  };
  // The sign takes the place of the leading blank, so -5 prints as "-5 ". number_text leaves out
  // the trailing blank, and the closing parenthesis keeps that blank from being trimmed here.
  for (Case c : {Case{12, " 12 ", " 12"}, Case{0, " 0 ", " 0"}, Case{-5, "-5 ", "-5"}, Case{100, " 100 ", " 100"}}) {
    Screen s;
    s.print("(");
    s.print_number(c.n);
    s.print(")");
    EXPECT_EQ(trimmed(s, 1), std::string("(") + c.printed + ")");
    EXPECT_EQ(Screen::number_text(c.n), c.text);
  }
}

TEST(Screen, ClearScreenAndTextAreaTakeTheCurrentColours) {
  Screen s;
  s.color(0, 15);
  s.clear_screen();
  EXPECT_EQ(s.at(25, 80).bg, 15);
  // A second background tells the two clears apart: rows 1 to 24 turn 0 while row 25 keeps 15.
  s.color(15, 0);
  s.locate(10, 10);
  s.clear_text_area();
  EXPECT_EQ(s.at(24, 80).bg, 0);
  EXPECT_EQ(s.at(25, 1).bg, 15);
  EXPECT_EQ(s.cursor().row, 1);
  EXPECT_EQ(s.cursor().col, 1);
}

TEST(Screen, ColoursAndBlinkPerCellAndScreenRead) {
  Screen s;
  // Foregrounds from 16 up mean blink: 26 is 10 + 16, so the cell holds colour 10 with blink set,
  // while foreground() still returns 26.
  s.color(26, 4);
  s.locate(2, 5);
  s.print("è"_cp);
  EXPECT_EQ(s.read(2, 5), 0x8A);
  EXPECT_EQ(s.at(2, 5).fg, 10);
  EXPECT_TRUE(s.at(2, 5).blink);
  EXPECT_EQ(s.at(2, 5).bg, 4);
  EXPECT_EQ(s.foreground(), 26);
}

TEST(Screen, ANewCursorShapeMakesANewFrame) {
  Screen s;
  const auto before = s.generation();
  s.cursor_shape(console::CursorShape::Block);
  EXPECT_EQ(s.cursor().shape, console::CursorShape::Block);
  EXPECT_NE(s.generation(), before);  // the backends present a frame only when it changed
}

TEST(Screen, ARowsVersionMovesWhenItsCellsChangeAndNotWhenTheSameTextIsPrintedAgain) {
  Screen s;
  s.color(15, 1);
  s.locate(7, 4);
  s.print("Nuova frase");
  const std::uint32_t drawn = s.row_version(7);
  s.locate(7, 4);
  s.print("Nuova frase");  // a screen redrawn as it was
  EXPECT_EQ(s.row_version(7), drawn);
  struct Case {
    const char* what;
    int fg, bg;
    const char* text;
  };
  const Case changes[] = {
      {"one letter", 15, 1, "Nuova frasi"},
      {"the foreground", 14, 1, "Nuova frase"},
      {"the background", 15, 4, "Nuova frase"},
      {"blink", 31, 1, "Nuova frase"},
  };
  for (const Case& c : changes) {
    // Read anew on each pass, because the row keeps what the previous case printed. In the blink
    // case, 31 is 15 + 16.
    const std::uint32_t before = s.row_version(7);
    s.color(c.fg, c.bg);
    s.locate(7, 4);
    s.print(c.text);
    EXPECT_NE(s.row_version(7), before) << c.what;
  }
  // A text longer than a row changes the row it wraps onto too.
  const std::uint32_t next = s.row_version(8);
  s.locate(7, 1);
  // From column 1, 80 of the 85 characters fill row 7 and five reach row 8.
  s.print(std::string(85, 'x'));
  EXPECT_NE(s.row_version(8), next);
  EXPECT_EQ(trimmed(s, 8), "xxxxx");
}

TEST(Cp437, LiteralsAndConversionsRoundTrip) {
  EXPECT_EQ("àèéìòù"_cp, std::string_view("\x85\x8A\x82\x8D\x95\x97"));
  // The arrows and triangles have codes below 0x20, which the loop below doesn't reach.
  EXPECT_EQ("↓ ↑ ◄ ► « » ç £ ⌡"_cp, std::string_view("\x19 \x18 \x11 \x10 \xAE \xAF \x87 \x9C \xF5"));
  // The counter is an int because a byte could never reach 256 to end the loop.
  for (int b = 0x20; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(console::utf8_to_cp437(console::cp437_to_utf8(one)), one) << b;
  }
  EXPECT_EQ(console::utf8_to_cp437("a\u4E2Db"), "ab");  // no code page 437 form: dropped
}
