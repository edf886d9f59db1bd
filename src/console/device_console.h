// The key wait every backend runs, written once over a device: act on what came in, present the
// frame with its beeps, hand over the next key, else wait until the blink's next change, the
// caller's limit or input. The key queue, the blink's clock, the note of a window too small for
// the frame and the beeps are kept here; a backend's device does only what its machine does.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/blink.h"
#include "console/console.h"

namespace console {

class DeviceConsole;

// Where a device puts what it takes in, in the order it came.
class DeviceInbox {
 public:
  explicit DeviceInbox(DeviceConsole& console) : console_(console) {}
  // A key typed; dropped while the window is too small for the frame (nothing to type into).
  void key(Key k);
  // A happening of the device's own to act on in its place among the keys (the terminal's CTRL+Z):
  // when its turn comes, ConsoleDevice::take_turn.
  void turn();
  // The window's size may have changed: it is looked at again at once.
  void resized();

 private:
  DeviceConsole& console_;
};

// The few things a backend does for the key wait. Times are a steady clock's, in milliseconds.
class ConsoleDevice {
 public:
  using Millis = std::chrono::milliseconds;
  struct Size {
    int cols = kCols;
    int rows = kRows;
    friend bool operator==(const Size&, const Size&) = default;
  };
  // What of the frame blinks where it shows, for the key wait to wake at its next change.
  struct Blinking {
    bool text = false;
    bool cursor = false;
  };

  virtual ~ConsoleDevice() = default;

  virtual Millis now() = 0;
  // Acts on what came in since it was last asked: keys and resizes to the inbox, an end asked
  // from outside (a signal, the window closed) thrown as ProgramEnded.
  virtual void take_input() = 0;
  // Shows the screen in the blink phase, and sounds that many beeps with it.
  virtual void present(const Screen& screen, BlinkClock::Phase phase, int beeps) = 0;
  // What blinks in what present showed last; nothing where the machine blinks it itself.
  virtual Blinking blinking(const Screen&) { return {}; }
  // Returns once input is waiting, the program is asked to end, or at until (no limit: none).
  // A device with deadlines of its own (a key sequence to complete, a signal to look for) wakes
  // at them too.
  virtual void wait(std::optional<Millis> until) = 0;
  // Drops the input waiting that is not yet in the inbox.
  virtual void flush_input() {}
  // Shows the title, given in code page 437.
  virtual void show_title(std::string_view title) = 0;
  // A key is handed to the program (for the debug log).
  virtual void key_read(Key) {}
  // Called once in a key wait with no key queued, the frame shown; true to look at the input again.
  virtual bool idle() { return false; }
  // Whether a wait for a time gives the machine its turn once even when the time has passed (the
  // page, whose browser runs only while the program waits).
  virtual bool waits_once_at_least() const { return false; }

  // The window's size in cells, looked at anew; a device whose window always holds the frame
  // keeps this one.
  virtual Size size() { return {}; }
  // Asks for a window of at least 80 by 25, once for each small size; how long its answer may
  // take to come (0: the next size() has it), or nothing when it cannot ask.
  virtual std::optional<Millis> ask_size(Size) { return std::nullopt; }
  // Shows the note about the window of this size, too small, in place of the frame; the frame is
  // shown whole after.
  virtual void show_note(Size, const std::vector<std::string>&) {}
  // Sends what waits to go out with the next frame while the frame waits for a size's answer.
  virtual void send_pending() {}
  // A turn the device put in the inbox has come.
  virtual void take_turn() {}

 protected:
  // Where the device puts what it takes in, whenever it takes it (the page's keys come between
  // two calls); the console's that took the device.
  DeviceInbox& inbox() { return *inbox_; }

 private:
  friend class DeviceConsole;
  DeviceInbox* inbox_ = nullptr;
};

// A console over a device. A backend makes its device, then the console (or, where the backend's
// console is itself the device, calls attach at the end of its constructor).
class DeviceConsole : public Console {
 public:
  using Millis = ConsoleDevice::Millis;

  DeviceConsole() = default;
  explicit DeviceConsole(ConsoleDevice& device) { attach(device); }
  DeviceConsole(const DeviceConsole&) = delete;
  DeviceConsole& operator=(const DeviceConsole&) = delete;

  Key wait_key() override { return *next_key(std::nullopt); }
  bool waits_for_time() const override { return true; }
  std::optional<Key> wait_key_for(std::chrono::milliseconds limit) override;
  void flush_keys() override;
  // Sounded with the next frame shown: the message it calls attention to is on screen.
  void beep() override { ++pending_beeps_; }
  void set_title(std::string_view title) override { device_->show_title(title); }

  // The lines of the note shown while the window is smaller than 80 by 25: short, so that they
  // show whole in a narrow window.
  static std::vector<std::string> too_small_note(ConsoleDevice::Size size);

 protected:
  void attach(ConsoleDevice& device);
  // The time since the console started, on which the blink is timed.
  Millis elapsed() { return device_->now() - start_; }

 private:
  friend class DeviceInbox;
  struct Queued {
    Key key;
    bool turn = false;
  };

  std::optional<Key> next_key(std::optional<Millis> until);
  void check_size();

  ConsoleDevice* device_ = nullptr;
  DeviceInbox inbox_{*this};
  Millis start_{0};
  std::deque<Queued> queue_;  // keys and the device's turns, in the order they came
  int pending_beeps_ = 0;
  ConsoleDevice::Size size_;
  bool too_small_ = false;
  bool note_shown_ = false;
  std::optional<Millis> note_due_;  // the note waits until then for the answer to a size asked
  ConsoleDevice::Size asked_from_{0, 0};  // the small size a larger window was last asked from
};

}  // namespace console
