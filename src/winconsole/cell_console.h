// The console on a cell device (the Windows console's cell API): the frame written as changed
// cells, blink done by the backend, keys from key events. The device is a thin interface over the
// few console calls, so that tests fake it on every platform.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/device_console.h"
#include "winconsole/windows_keys.h"

namespace winconsole {

// One cell as the device shows it: a UTF-16 character and its attribute, foreground plus
// background times 16. The Windows console numbers its colours in the PC order, as the program
// does (1 blue, 4 red, 8 and up bright): the program's colour numbers are its attribute bits.
struct DeviceCell {
  char16_t ch = u' ';
  std::uint16_t attributes = 0x07;
  friend bool operator==(const DeviceCell&, const DeviceCell&) = default;
};

// What the device read from the keyboard and the window.
struct DeviceInput {
  enum class Kind { Key, Resized };
  Kind kind = Kind::Key;
  WindowsKeyEvent key;  // Kind::Key
  int repeat = 1;       // a key held down comes once with its count
};

// The console calls the backend makes. Rows and columns count from 0 here, as the device's do.
class CellDevice {
 public:
  using Millis = std::chrono::milliseconds;
  using Size = console::ConsoleDevice::Size;

  virtual ~CellDevice() = default;

  // The visible window, in cells.
  virtual Size size() = 0;
  // Asks for a window of at least 80 by 25; the answer shows in the next size().
  virtual void ask_size() = 0;
  // Writes width by height cells, row after row, with their top left at row, col.
  virtual void write(int row, int col, int width, int height, const DeviceCell* cells) = 0;
  // Puts the cursor at row, col; shows it or hides it; size is the part of the cell it fills, in
  // percent.
  virtual void set_cursor(int row, int col, bool visible, int size) = 0;
  virtual void set_title(std::u16string_view title) = 0;
  virtual void beep() = 0;
  // A steady clock.
  virtual Millis now() = 0;
  // Returns once input is waiting, the program is asked to end, or at until.
  virtual void wait(std::optional<Millis> until) = 0;
  // The input waiting, in the order it came.
  virtual std::vector<DeviceInput> read() = 0;
  // Drops the input waiting.
  virtual void flush_input() = 0;
  // An end asked from outside the keys (CTRL+BREAK, the console window closed), once.
  virtual std::optional<console::ProgramEnded> end_asked() = 0;
};

// The console over the cell device: the key wait's device (console/device_console.h) written in
// the cell calls.
class CellConsole : public console::DeviceConsole, private console::ConsoleDevice {
 public:
  using Millis = CellDevice::Millis;

  // The cursor's sizes: the underline of the insert mode, the full block of the swap mode.
  static constexpr int kUnderlineSize = 25;
  static constexpr int kBlockSize = 100;

  explicit CellConsole(CellDevice& device);

  // The device cell a screen cell shows as, with blinking text on or off. Off, the blinking
  // character is hidden in its background, as the PC's text mode did.
  static DeviceCell device_cell(const console::Cell& cell, bool text_on);

 private:
  Millis now() override { return device_.now(); }
  void take_input() override;
  void present(const console::Screen& screen, console::BlinkClock::Phase phase, int beeps) override;
  Blinking blinking(const console::Screen& screen) override { return {blinks(screen), false}; }
  void wait(std::optional<Millis> until) override { device_.wait(until); }
  void flush_input() override { device_.flush_input(); }
  void show_title(std::string_view title) override;
  Size size() override;
  std::optional<Millis> ask_size(Size) override;
  void show_note(Size size, const std::vector<std::string>& lines) override;
  static bool blinks(const console::Screen& screen);

  CellDevice& device_;
  std::array<DeviceCell, console::kRows * console::kCols> shown_{};
  bool valid_ = false;  // shown_ is what the device shows
  // The console was resized: what shows may be anything, whatever the console believes it shows.
  bool resized_ = false;
  std::uint64_t presented_generation_ = 0;
  bool presented_text_on_ = true;
  struct CursorState {
    int row = -1, col = -1;
    bool visible = false;
    int size = 0;
    friend bool operator==(const CursorState&, const CursorState&) = default;
  };
  std::optional<CursorState> cursor_;
};

}  // namespace winconsole
