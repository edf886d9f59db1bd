// Windows' console key events turned into the program's keys: the same keys the terminal backend
// gives for the same presses. Pure, so that the table is tested on every platform.
#pragma once

#include <cstdint>

#include "console/keys.h"

namespace winconsole {

// The virtual key codes and control-key bits of the Windows API (winuser.h, wincon.h), named
// here so that the translation builds everywhere; windows_console.cpp checks them against
// Windows' own.
namespace vk {
inline constexpr std::uint16_t kCancel = 0x03;  // CTRL+BREAK
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12;  // ALT
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kPrior = 0x21;  // PAGE UP
inline constexpr std::uint16_t kNext = 0x22;   // PAGE DOWN
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kNumpad0 = 0x60;
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;
}  // namespace vk

// dwControlKeyState's bits.
namespace control_key {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kEnhanced = 0x0100;
}  // namespace control_key

// One key event as the console reports it (KEY_EVENT_RECORD), in types every platform has.
struct WindowsKeyEvent {
  bool down = true;
  std::uint16_t virtual_key = 0;
  char16_t ch = 0;              // uChar.UnicodeChar: what the key types, 0 for none
  std::uint32_t control = 0;    // dwControlKeyState
};

// What one key event means to the program.
struct WindowsKey {
  enum class Kind {
    Ignored,    // a key the program has no use for, a release, a modifier alone
    Key,        // key holds the program's key
    Interrupt,  // CTRL+C or CTRL+BREAK: the program ends at once
  };
  Kind kind = Kind::Ignored;
  console::Key key;
  friend bool operator==(const WindowsKey&, const WindowsKey&) = default;
};

WindowsKey translate_key_event(const WindowsKeyEvent& event);

}  // namespace winconsole
