// The key wait every backend shares, on a fake device: the device's turns among the keys, the note
// of a small window and the answer it waits for, beeps with their frame, the wake-ups of the
// blink, and the one wait the page gets even when the time is up.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/device_console.h"

using namespace console;
using Millis = ConsoleDevice::Millis;

namespace {

// A device whose clock moves only when the program waits; what it was asked to do, in order.
class FakeDevice : public ConsoleDevice {
 public:
  Millis now() override { return clock; }
  // Each queued action fills the inbox in the order it was added and runs once.
  void take_input() override {
    for (const std::function<void(DeviceInbox&)>& in : arriving) in(inbox());
    arriving.clear();
  }
  void present(const Screen&, BlinkClock::Phase phase, int beeps) override {
    // The beeps appear in the record only when there are some, so a silent frame reads just "frame
    // on" or "frame off".
    calls.push_back("frame " + std::string(phase.text_on ? "on" : "off") + (beeps > 0 ? " beeps " + std::to_string(beeps) : ""));
  }
  // Whether text blinks is set by the test and not looked up on the screen; the cursor's part does
  // come from the screen.
  Blinking blinking(const Screen& s) override { return {text_blinks, s.cursor().visible}; }
  void wait(std::optional<Millis> until) override {
    // Stored as a length, not a time: with the clock at 5000, a wait until 5100 is kept as 100,
    // and one without an end as nullopt.
    waits.push_back(until ? std::optional(*until - clock) : std::nullopt);
    if (!script.empty()) {
      script.front()(*this);
      script.pop_front();
      return;
    }
    if (!until) throw std::runtime_error("the program waits for ever with nothing to come");
    clock = *until;
  }
  void flush_input() override { calls.push_back("flush"); }
  void show_title(std::string_view t) override { title = t; }
  bool idle() override {
    ++idles;
    return false;
  }
  bool waits_once_at_least() const override { return once_at_least; }
  Size size() override { return window; }
  // The result is how long an answer may take; nullopt means there is none to wait for, so the
  // note can be shown right away.
  std::optional<Millis> ask_size(Size) override {
    ++size_asks;
    return answer_within;
  }
  void show_note(Size s, const std::vector<std::string>& lines) override {
    // Only the note's first line is recorded.
    calls.push_back("note " + std::to_string(s.cols) + "x" + std::to_string(s.rows) + ": " + lines.front());
  }
  void send_pending() override { calls.push_back("send"); }
  void take_turn() override { calls.push_back("turn"); }

  // Input that the next take_input finds.
  void comes(std::function<void(DeviceInbox&)> in) { arriving.push_back(std::move(in)); }
  void types(char c) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    comes([c](DeviceInbox& in) { in.key(Key::of_byte(static_cast<unsigned char>(c))); });
  }
  // The window has its new size at once, but the console hears of it only at its next take_input.
  void resizes(int cols, int rows) {
    window = {cols, rows};
    comes([](DeviceInbox& in) { in.resized(); });
  }

  Millis clock{5000};
  std::vector<std::function<void(DeviceInbox&)>> arriving;
  std::deque<std::function<void(FakeDevice&)>> script;  // what happens during each wait, in turn
  std::vector<std::string> calls;
  std::vector<std::optional<Millis>> waits;  // each wait's length, from when it began
  Size window{kCols, kRows};
  std::optional<Millis> answer_within;
  bool text_blinks = false;
  bool once_at_least = false;
  int size_asks = 0;
  int idles = 0;
  std::string title;
};

}  // namespace

TEST(DeviceConsole, TheDevicesTurnsComeInTheirPlaceAmongTheKeysAndAFlushKeepsThem) {
  FakeDevice dev;
  DeviceConsole con(dev);
  dev.types('a');
  dev.comes([](DeviceInbox& in) { in.turn(); });
  dev.types('b');
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  EXPECT_EQ(con.wait_key(), Key::of_byte('b'));
  // The first wait shows a frame and returns 'a'. The second shows a frame, takes the turn, shows
  // the screen again since the turn may have changed it, and returns 'b'.
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"frame on", "frame on", "turn", "frame on"}));

  dev.calls.clear();
  dev.types('c');
  dev.comes([](DeviceInbox& in) { in.turn(); });
  dev.script.push_back([](FakeDevice& d) { d.types('d'); });
  // With 'c' already there no wait takes place, so the script step that types 'd' is kept for the
  // last wait_key.
  ASSERT_EQ(con.wait_key_for(Millis{0}), Key::of_byte('c'));  // the turn after it waits
  dev.types('e');
  dev.comes([](DeviceInbox& in) { in.turn(); });
  // Called by hand to move 'e' and the second turn into the inbox before the flush, since the
  // fake's flush_input only records the call and leaves what is still arriving.
  dev.take_input();
  con.flush_keys();
  EXPECT_EQ(con.wait_key(), Key::of_byte('d'));
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"frame on", "flush", "frame on", "turn", "frame on", "turn", "frame on",
                                                 "frame on"}))
      << "the turns typed before the flush still come, the key between them does not";
}

TEST(DeviceConsole, ASmallWindowShowsItsNoteOnceKeepsTheKeysBackAndTheFrameComesBackWhole) {
  FakeDevice dev;
  dev.window = {60, 20};
  DeviceConsole con(dev);
  // The size was asked for during construction, before any wait for a key.
  EXPECT_EQ(dev.size_asks, 1);
  dev.types('a');  // nothing to type into while the note shows
  dev.comes([](DeviceInbox& in) { in.turn(); });  // a turn still comes
  dev.script.push_back([](FakeDevice& d) { d.resizes(60, 20); });  // the same size again: a new note
  dev.script.push_back([](FakeDevice& d) { d.resizes(70, 22); });
  dev.script.push_back([](FakeDevice& d) { d.resizes(70, 22); });
  dev.script.push_back([](FakeDevice& d) {
    d.resizes(80, 25);
    d.types('b');
  });
  EXPECT_EQ(con.wait_key(), Key::of_byte('b'));
  // There is one note at the start and one for each resize that leaves the window small, even to
  // the same size. The 'a' is gone, and the turn runs without drawing the note again.
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"note 60x20: Finestra troppo piccola: 60x20.", "turn",
                                                 "note 60x20: Finestra troppo piccola: 60x20.",
                                                 "note 70x22: Finestra troppo piccola: 70x22.",
                                                 "note 70x22: Finestra troppo piccola: 70x22.", "frame on"}));
  // Four notes but two questions: a repeated 60x20 or 70x22 is not asked about a second time.
  EXPECT_EQ(dev.size_asks, 2) << "asked once for each small size";
  EXPECT_EQ(dev.waits, (std::vector<std::optional<Millis>>(4, std::nullopt))) << "no blink wakes the note";

  // Large enough once, a small size seen before is asked about again.
  dev.resizes(60, 20);
  dev.script.push_back([](FakeDevice& d) { d.resizes(80, 25); d.types('c'); });
  EXPECT_EQ(con.wait_key(), Key::of_byte('c'));
  // The third question is for 60x20, the very size asked about first, because a large enough
  // window in between clears the memory of it.
  EXPECT_EQ(dev.size_asks, 3);
}

TEST(DeviceConsole, TheNoteWaitsForTheAnswerToTheSizeAskedUntilItIsDue) {
  // The answer in time: no note at all.
  FakeDevice dev;
  dev.window = {60, 20};
  dev.answer_within = Millis{200};
  DeviceConsole con(dev);
  dev.script.push_back([](FakeDevice& d) {
    // The answer comes after 50 of the 200 ms, so the note never falls due.
    d.clock += Millis{50};
    d.resizes(80, 25);
    d.types('a');
  });
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  // While the answer is awaited neither frame nor note is drawn, but pending output is still sent.
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"send", "frame on"}));
  EXPECT_EQ(dev.waits, (std::vector<std::optional<Millis>>{Millis{200}}));

  // No answer: the note once it is due, and a caller's shorter limit still ends the wait.
  FakeDevice slow;
  slow.window = {60, 20};
  slow.answer_within = Millis{200};
  DeviceConsole late(slow);
  // The caller's 30 ms run out before the 200 ms of the answer, so the call ends with no key and
  // no note.
  EXPECT_EQ(late.wait_key_for(Millis{30}), std::nullopt);
  slow.script.push_back([](FakeDevice& d) { d.clock += Millis{400}; });
  slow.script.push_back([](FakeDevice& d) { d.resizes(80, 25); d.types('b'); });
  EXPECT_EQ(late.wait_key(), Key::of_byte('b'));
  EXPECT_EQ(slow.calls, (std::vector<std::string>{"send", "send", "send", "note 60x20: Finestra troppo piccola: 60x20.",
                                                  "frame off"}));
  // The time for the answer runs from when the size was asked, not from each call: after the 30 ms
  // already waited, 200 - 30 = 170 are left. Once the note is up, the wait has no end.
  EXPECT_EQ(slow.waits, (std::vector<std::optional<Millis>>{Millis{30}, Millis{170}, std::nullopt}));
}

TEST(DeviceConsole, ABeepGoesWithTheFrameShownAfterItEvenWhenANoteDelaysIt) {
  FakeDevice dev;
  DeviceConsole con(dev);
  con.beep();
  con.beep();
  dev.types('a');
  EXPECT_EQ(con.wait_key(), Key::of_byte('a'));
  dev.resizes(60, 20);
  con.beep();
  dev.script.push_back([](FakeDevice& d) { d.resizes(80, 25); d.types('b'); });
  EXPECT_EQ(con.wait_key(), Key::of_byte('b'));
  // Beeps are counted until a frame takes them, and then the count starts again. The third beep is
  // held back by the note and goes with the next frame as 1, not 3.
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"frame on beeps 2", "note 60x20: Finestra troppo piccola: 60x20.",
                                                 "frame on beeps 1"}));
}

TEST(DeviceConsole, TheWaitWakesAtTheBlinksNextChangeAndTheCallersLimit) {
  // Adding 0.999 before the cut to whole milliseconds rounds up, so a wait cannot end just short
  // of the change. A change at 228.5 ms, for example, would give 229.
  const Millis text_change{static_cast<long long>(16 * BlinkClock::kFrameMs + 0.999)};
  // The cursor changes every 8 frames, the text every 16, so a shown cursor sets the wake-up even
  // beside blinking text.
  const Millis cursor_change{static_cast<long long>(8 * BlinkClock::kFrameMs + 0.999)};
  struct Case {
    const char* what;
    bool text_blinks;
    bool cursor_shown;
    std::optional<Millis> limit;
    std::optional<Millis> first_wait;
  };
  // The first wait lasts until the earliest of the text's change, the cursor's change and the
  // caller's limit, and has no end when none of them applies.
  const Case cases[] = {
      {"nothing blinks: until a key", false, false, std::nullopt, std::nullopt},
      {"blinking text: its change", true, false, std::nullopt, text_change},
      {"the cursor: its change, twice as often", true, true, std::nullopt, cursor_change},
      {"a limit before the change", true, false, Millis{100}, Millis{100}},
      {"a limit after it", false, true, Millis{500}, cursor_change},
  };
  for (const Case& c : cases) {
    FakeDevice dev;
    dev.text_blinks = c.text_blinks;
    DeviceConsole con(dev);
    con.screen().show_cursor(c.cursor_shown);
    // The step leaves the clock alone, so the only thing that ends the wait is the key.
    dev.script.push_back([](FakeDevice& d) { d.types('k'); });
    if (c.limit) {
      EXPECT_EQ(con.wait_key_for(*c.limit), Key::of_byte('k')) << c.what;
    } else {
      EXPECT_EQ(con.wait_key(), Key::of_byte('k')) << c.what;
    }
    ASSERT_FALSE(dev.waits.empty()) << c.what;
    EXPECT_EQ(dev.waits.front(), c.first_wait) << c.what;
    EXPECT_EQ(dev.idles, 1) << c.what << ": the device is told once that the program waits";
  }

  // The phase the frame is shown in follows the same clock: off after the first change.
  FakeDevice dev;
  dev.text_blinks = true;
  DeviceConsole con(dev);
  EXPECT_EQ(con.wait_key_for(text_change + Millis{10}), std::nullopt);
  // One frame at the start, one at the change of phase and a last one 10 ms later, when the limit
  // is reached and the phase is still off.
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"frame on", "frame off", "frame off"}));
}

TEST(DeviceConsole, ATimeAlreadyUpEndsAtOnceButThePageWaitsOnceFirst) {
  for (const bool once : {false, true}) {
    FakeDevice dev;
    dev.once_at_least = once;
    DeviceConsole con(dev);
    // With no script, a wait without an end would throw, so the page's single wait must have one
    // even though the time is already up.
    EXPECT_EQ(con.wait_key_for(Millis{0}), std::nullopt);
    EXPECT_EQ(dev.waits.size(), once ? 1u : 0u) << (once ? "the page" : "elsewhere");
  }
  FakeDevice dev;
  DeviceConsole con(dev);
  con.set_title("ROTALETTERINO");
  EXPECT_EQ(dev.title, "ROTALETTERINO");
}
