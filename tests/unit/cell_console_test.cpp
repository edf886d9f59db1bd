// The cell console on a fake device: only the cells that changed are written, blinking text flips
// while the program waits, the cursor, the beep, a small window and the ways the program ends.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "winconsole/cell_console.h"
#include "console/cp437.h"

using namespace console;
using namespace winconsole;
using Millis = CellDevice::Millis;

namespace {

// A console window in memory with a clock that moves only when the program waits.
class FakeDevice : public CellDevice {
 public:
  struct Write {
    int row, col, width, height;
    friend bool operator==(const Write&, const Write&) = default;
  };
  struct CursorCall {
    int row, col;
    bool visible;
    int size;
    friend bool operator==(const CursorCall&, const CursorCall&) = default;
  };

  // The grid is always the full kRows by kCols, whatever size the window has, so a test can shrink
  // the window and still read back what was written.
  FakeDevice() : cells(kRows * kCols) {}

  Size size() override { return window; }
  // When can_grow is set the window changes at once and no Resized input is queued, so the console
  // can learn of the new size only by calling size() again.
  void ask_size() override {
    ++size_asks;
    if (can_grow) window = {kCols, kRows};
  }
  // The cells in c lie row after row, width to a row: cell (r, k) of the block is c[r * width + k]
  // and lands at row + r, col + k of the grid. Rows and columns count from 0, and the block must
  // lie within the grid.
  void write(int row, int col, int width, int height, const DeviceCell* c) override {
    writes.push_back({row, col, width, height});
    for (int r = 0; r < height; ++r) {
      for (int k = 0; k < width; ++k) cells[static_cast<std::size_t>((row + r) * kCols + col + k)] = c[r * width + k];
    }
  }
  void set_cursor(int row, int col, bool visible, int size) override { cursors.push_back({row, col, visible, size}); }
  void set_title(std::u16string_view t) override { title = t; }
  void beep() override {
    ++beeps;
    // Noting how many writes had been made lets a test tell whether the beep came before or after
    // its frame.
    writes_at_beep = writes.size();
  }
  Millis now() override { return clock; }
  // A script step stands in for the passing of time, so the clock moves only if the step moves it.
  // With no step left, a wait with an end jumps straight to it, and one without an end throws,
  // which makes a test fail instead of hanging.
  void wait(std::optional<Millis> until) override {
    waits.push_back(until);
    if (!script.empty()) {
      script.front()(*this);
      script.pop_front();
      return;
    }
    if (!until) throw std::runtime_error("the program waits for ever with nothing to come");
    clock = *until;
  }
  std::vector<DeviceInput> read() override {
    std::vector<DeviceInput> out;
    // The swap hands over all queued input and leaves the queue empty, so no key is read twice.
    out.swap(input);
    return out;
  }
  void flush_input() override { input.clear(); }
  std::optional<ProgramEnded> end_asked() override {
    std::optional<ProgramEnded> e;
    // Swapping with an empty optional reports a request to end just once.
    e.swap(end);
    return e;
  }

  // The repeats travel as a count inside one input, not as several inputs.
  void type(WindowsKeyEvent e, int repeat = 1) { input.push_back({DeviceInput::Kind::Key, e, repeat}); }
  // Unlike ask_size, this also queues the Resized input.
  void resize(int cols, int rows) {
    window = {cols, rows};
    input.push_back({DeviceInput::Kind::Resized, {}, 1});
  }
  // Only trailing blanks are dropped: text printed at column 10 comes back with nine spaces before
  // it.
  std::string row_text(int row) const {
    std::u16string wide;
    for (int c = 0; c < kCols; ++c) wide += cells[static_cast<std::size_t>(row * kCols + c)].ch;
    std::string out = console::cp437_to_utf8(console::utf16_to_cp437(wide));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // Counts from 0 where Screen::locate counts from 1, so the cell at locate(3, 10) is at(2, 9).
  const DeviceCell& at(int row, int col) const { return cells[static_cast<std::size_t>(row * kCols + col)]; }

  std::vector<DeviceCell> cells;
  std::vector<Write> writes;
  std::vector<CursorCall> cursors;
  std::vector<std::optional<Millis>> waits;
  std::deque<std::function<void(FakeDevice&)>> script;  // what happens during each wait, in turn
  std::vector<DeviceInput> input;
  std::optional<ProgramEnded> end;
  Size window{kCols, kRows};
  bool can_grow = false;
  int size_asks = 0;
  int beeps = 0;
  std::size_t writes_at_beep = 0;
  std::u16string title;
  Millis clock{1000};
};

// A letter key: its virtual key is the capital's code (the small letters' codes are F1-F12's).
WindowsKeyEvent letter(char16_t c) {
  return {true, static_cast<std::uint16_t>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c), c, 0};
}

}  // namespace

TEST(CellConsole, TheFirstFrameIsWrittenWholeThenOnlyTheRunsThatChanged) {
  FakeDevice dev;
  CellConsole con(dev);
  Screen& s = con.screen();
  s.color(14, 1);
  s.locate(3, 10);
  s.print("CIAO");
  // The key is queued before the wait, since the wait is what shows the frame and a wait with no
  // input and no script would throw.
  dev.type(letter('a'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  ASSERT_EQ(dev.writes, (std::vector<FakeDevice::Write>{{0, 0, kCols, kRows}}));
  EXPECT_EQ(dev.row_text(2), "         CIAO");
  EXPECT_EQ(dev.at(2, 9).attributes, 0x1E);  // yellow on blue: 14 + 16 * 1
  EXPECT_EQ(dev.at(0, 0).attributes, 0x07);

  // Cleared so that the next comparison sees the second frame's writes alone.
  dev.writes.clear();
  s.locate(3, 11);
  s.print("X");  // one cell
  s.locate(20, 1);
  s.print("\x8A");  // è, a row further down
  s.locate(3, 13);
  s.print("O");  // the same character: nothing to write
  dev.type(letter('b'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('b'));
  // CIAO stands in columns 10 to 13, so the X at column 11 becomes {2, 10, 1, 1} counted from 0,
  // and the O printed again at column 13 leaves no write.
  EXPECT_EQ(dev.writes, (std::vector<FakeDevice::Write>{{2, 10, 1, 1}, {19, 0, 1, 1}}));
  EXPECT_EQ(dev.row_text(2), "         CXAO");
  EXPECT_EQ(dev.at(19, 0).ch, u'è');

  dev.writes.clear();
  dev.type(letter('c'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('c'));
  EXPECT_TRUE(dev.writes.empty()) << "an unchanged screen is not written again";
}

TEST(CellConsole, BlinkingTextFlipsAboutTwiceASecondWhileTheProgramWaits) {
  FakeDevice dev;
  CellConsole con(dev);
  Screen& s = con.screen();
  // Adding 16 to the foreground makes the text blink; it does not reach the device attribute,
  // which is 16 * 4 + 10 = 0x4A.
  s.color(10 + 16, 4);  // blinking light green on red
  s.locate(5, 1);
  s.print("ATTENZIONE");
  s.color(7, 0);
  s.print(" fermo");
  // No key for 2 seconds: each wait lasts to its end, then a key comes.
  std::vector<std::pair<Millis, bool>> seen;  // the time of each frame and whether the text showed
  // Forty steps are more than the run needs: the first one at or past 3000, two seconds after the
  // clock's start at 1000, types the key that ends the wait.
  for (int i = 0; i < 40; ++i) {
    dev.script.push_back([&seen](FakeDevice& d) {
      seen.emplace_back(d.clock, d.at(4, 0).ch == u'A');
      if (d.clock >= Millis{3000}) {
        d.type(letter('x'));
      } else {
        // This needs each wait to have an end, which it has as long as blinking text is on the
        // screen.
        d.clock = *d.waits.back();
      }
    });
  }
  EXPECT_EQ(con.wait_key(), Key::of_byte('x'));
  // Each wait ended at a change of phase, and every frame after one showed the other phase.
  ASSERT_GE(seen.size(), 8u);
  int flips = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].second != seen[i - 1].second) ++flips;
  }
  const double seconds = static_cast<double>((seen.back().first - seen.front().first).count()) / 1000.0;
  // A full blink is two flips, so 3.5 to 5 flips a second mean 1.75 to 2.5 blinks a second.
  EXPECT_GE(flips / seconds, 3.5) << flips << " flips in " << seconds << " s";
  EXPECT_LE(flips / seconds, 5.0) << flips << " flips in " << seconds << " s";
  // Hidden, a blinking cell keeps its colours and shows only its background.
  EXPECT_EQ(CellConsole::device_cell(s.at(5, 1), false), (DeviceCell{u' ', 0x4A}));
  EXPECT_EQ(CellConsole::device_cell(s.at(5, 1), true), (DeviceCell{u'A', 0x4A}));
  // Only the blinking cells are written again: never the steady ones beside them.
  for (const FakeDevice::Write& w : dev.writes) {
    // The first frame is written whole, steady cells included, so it is left out of the check.
    if (w.width == kCols && w.height == kRows) continue;
    // Row 5 counts as 4 from 0, and the ten letters of ATTENZIONE go out as a single run.
    EXPECT_EQ(w, (FakeDevice::Write{4, 0, 10, 1}));
  }
  // Reading from the eleventh cell on gives the same text whichever phase was shown last.
  EXPECT_EQ(dev.row_text(4).substr(10), " fermo");
}

TEST(CellConsole, WithNothingBlinkingTheWaitLastsUntilAKey) {
  FakeDevice dev;
  CellConsole con(dev);
  con.screen().print("fermo");
  // The key arrives during the wait rather than before it, so that a wait really takes place and
  // can be looked at.
  dev.script.push_back([](FakeDevice& d) { d.type(letter('q')); });
  EXPECT_EQ(con.wait_key(), Key::of_byte('q'));
  ASSERT_EQ(dev.waits.size(), 1u);
  EXPECT_EQ(dev.waits[0], std::nullopt);
}

TEST(CellConsole, CursorShownHiddenAndInItsTwoShapesOnlyWhenItChanges) {
  FakeDevice dev;
  CellConsole con(dev);
  Screen& s = con.screen();
  // Each call shows one frame: the key is already there, so wait_key returns after drawing.
  auto frame = [&] {
    dev.type(letter('k'));
    con.wait_key();
  };
  frame();
  s.locate(12, 3);
  s.show_cursor(true);
  s.cursor_shape(CursorShape::Underline);
  frame();
  s.cursor_shape(CursorShape::Block);
  frame();
  frame();  // nothing changed
  s.locate(25, 80);
  s.show_cursor(false);
  frame();
  // Five frames give four calls, because the fourth frame changed nothing. Positions count from 0,
  // so locate(12, 3) is {11, 2}, and hiding the cursor keeps the block size it had.
  EXPECT_EQ(dev.cursors, (std::vector<FakeDevice::CursorCall>{{0, 0, false, CellConsole::kUnderlineSize},
                                                               {11, 2, true, CellConsole::kUnderlineSize},
                                                               {11, 2, true, CellConsole::kBlockSize},
                                                               {24, 79, false, CellConsole::kBlockSize}}));
}

TEST(CellConsole, ABeepSoundsOnceItsFrameIsShown) {
  FakeDevice dev;
  CellConsole con(dev);
  con.screen().print("Tasto non valido");
  con.beep();
  // The beep is only remembered until the next wait shows a frame.
  EXPECT_EQ(dev.beeps, 0);
  dev.type(letter('k'));
  con.wait_key();
  EXPECT_EQ(dev.beeps, 1);
  // The counts would differ if any cell had been written after the beep.
  EXPECT_EQ(dev.writes_at_beep, dev.writes.size());
}

TEST(CellConsole, KeysInOrderWithTheirRepeatsAndFlushDropsThem) {
  FakeDevice dev;
  CellConsole con(dev);
  // One input with a repeat of 3 has to satisfy three separate waits.
  dev.type(letter('a'), 3);
  dev.type({false, 'A', u'a', 0});  // the release
  dev.type({true, 0x11, 0, control_key::kLeftCtrl});  // CTRL alone
  dev.type({true, vk::kReturn, u'\n', control_key::kLeftCtrl});
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  // Getting CtrlEnter on the fourth wait shows that the release and CTRL alone were passed over.
  EXPECT_EQ(con.wait_key(), KeyName::CtrlEnter);
  dev.type(letter('z'));
  dev.type(letter('y'));
  con.flush_keys();
  dev.type(letter('w'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('w'));
}

TEST(CellConsole, CtrlCAndAnEndFromOutsideEndTheProgramAtOnce) {
  {
    FakeDevice dev;
    CellConsole con(dev);
    // This key comes first in the queue, yet the wait must throw and not return it.
    dev.type(letter('a'));
    dev.type({true, 'C', 0x03, control_key::kLeftCtrl});
    try {
      con.wait_key();
      FAIL() << "CTRL+C did not end the program";
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.why, ProgramEnded::Why::Interrupted);
      EXPECT_EQ(e.exit_code, 130);
    }
  }
  {
    FakeDevice dev;
    CellConsole con(dev);
    // The request appears while the console is already waiting with no key to come, so it has to
    // be looked for again after the wait.
    dev.script.push_back([](FakeDevice& d) { d.end = ProgramEnded{ProgramEnded::Why::Signalled, 129, 1}; });
    try {
      con.wait_key();
      FAIL() << "the console's closing did not end the program";
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.why, ProgramEnded::Why::Signalled);
      EXPECT_EQ(e.exit_code, 129);
    }
  }
}

TEST(CellConsole, ASmallWindowIsAskedToGrowOnceThenShowsANoteUntilLargeEnough) {
  FakeDevice dev;
  // Set before the console is built, because the constructor already checks the size and asks for
  // a larger one.
  dev.window = {60, 20};
  CellConsole con(dev);
  EXPECT_EQ(dev.size_asks, 1);
  con.screen().print("IL PROGRAMMA");
  dev.type(letter('a'));  // nothing to type into while the note shows
  dev.script.push_back([](FakeDevice& d) { d.resize(70, 22); });
  // This step runs in the wait after the resize, by which time the note for 70x22 has been drawn.
  dev.script.push_back([](FakeDevice& d) {
    EXPECT_EQ(d.row_text(0), "Finestra troppo piccola: 70x22.");
    EXPECT_EQ(d.row_text(1), "Allargala ad almeno 80x25");
    d.resize(100, 30);
  });
  dev.script.push_back([](FakeDevice& d) { d.type(letter('b')); });
  // Getting 'b' here shows that the 'a' typed under the note was dropped, not kept for later.
  EXPECT_EQ(con.wait_key(), Key::of_byte('b'));
  EXPECT_EQ(dev.size_asks, 2);  // once for each small size
  EXPECT_EQ(dev.row_text(0), "IL PROGRAMMA");
  EXPECT_EQ(dev.writes.back(), (FakeDevice::Write{0, 0, kCols, kRows})) << "the frame is written whole again";
  ASSERT_GE(dev.writes.size(), 2u);
  EXPECT_EQ(dev.writes[dev.writes.size() - 2], (FakeDevice::Write{0, 0, kCols, kRows}))
      << "after a resize every cell is first made to differ, so that a console sending only changes sends all";

  FakeDevice grows;
  grows.window = {60, 20};
  grows.can_grow = true;
  CellConsole fits(grows);
  // No script is needed: the window grew during construction, so no note holds the key back.
  grows.type(letter('c'));
  EXPECT_EQ(fits.wait_key(), Key::of_byte('c'));
}

TEST(CellConsole, TheTitleGoesThroughCodePage437) {
  FakeDevice dev;
  CellConsole con(dev);
  // Byte 0x85 is à in code page 437, and the control byte 0x07 after it is left out of the title.
  con.set_title("ROTALETTERINO - citt\x85\x07");
  EXPECT_EQ(dev.title, u"ROTALETTERINO - città");
}
