// The keys the program reads: a named key, or the code page 437 character of an ordinary key.
#pragma once

#include <cstdint>

namespace console {

enum class KeyName : std::uint8_t {
  Character,  // an ordinary key: its code page 437 byte is Key::ch
  Enter,
  Escape,
  Backspace,
  CtrlEnter,  // also CTRL+J, which is what most terminals send for it
  Up,
  Down,
  Left,
  Right,
  CtrlLeft,
  CtrlRight,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Other,  // an extended key the program has no use for (SHIFT+TAB, CTRL+UP, ...); ch is its PC scan code
};

struct Key {
  KeyName name = KeyName::Character;
  char ch = 0;

  constexpr Key() = default;
  // A named key; implicit, so that a key compares with a name and a name passes as a key.
  constexpr Key(KeyName n) : name(n) {}  // NOLINT(google-explicit-constructor)
  constexpr Key(KeyName n, char c) : name(n), ch(c) {}

  // The key an ordinary byte stands for: ENTER, ESC, BACKSPACE and CTRL+ENTER come as the control
  // codes 13, 27, 8 and 10; every other byte is a character.
  static constexpr Key of_byte(char b) {
    switch (b) {
      case '\r': return KeyName::Enter;
      case '\x1b': return KeyName::Escape;
      case '\b': return KeyName::Backspace;
      case '\n': return KeyName::CtrlEnter;
      default: return {KeyName::Character, b};
    }
  }
  // The key a PC scan code stands for (what follows the 0 of an extended key).
  static constexpr Key of_scan_code(unsigned char code) {
    switch (code) {
      case 'H': return KeyName::Up;
      case 'P': return KeyName::Down;
      case 'K': return KeyName::Left;
      case 'M': return KeyName::Right;
      case 's': return KeyName::CtrlLeft;
      case 't': return KeyName::CtrlRight;
      case 'G': return KeyName::Home;
      case 'O': return KeyName::End;
      case 'R': return KeyName::Insert;
      case 'S': return KeyName::Delete;
      case 'I': return KeyName::PageUp;
      case 'Q': return KeyName::PageDown;
      case ';': return KeyName::F1;
      case '<': return KeyName::F2;
      case '=': return KeyName::F3;
      case '>': return KeyName::F4;
      case '?': return KeyName::F5;
      case '@': return KeyName::F6;
      case 'A': return KeyName::F7;
      case 'B': return KeyName::F8;
      case 'C': return KeyName::F9;
      case 'D': return KeyName::F10;
      case 0x85: return KeyName::F11;
      case 0x86: return KeyName::F12;
      default: return {KeyName::Other, static_cast<char>(code)};
    }
  }

  bool is_character() const { return name == KeyName::Character; }
  // An extended key: one that is not a character and not one of the four control codes.
  bool is_extended() const {
    return name != KeyName::Character && name != KeyName::Enter && name != KeyName::Escape &&
           name != KeyName::Backspace && name != KeyName::CtrlEnter;
  }
  // A character that prints: not a control code.
  bool is_printable() const {
    const auto b = static_cast<unsigned char>(ch);
    return is_character() && b >= 32 && b != 127;
  }

  friend constexpr bool operator==(const Key& a, const Key& b) { return a.name == b.name && a.ch == b.ch; }
  friend constexpr bool operator==(const Key& a, KeyName n) { return a.name == n; }
};

}  // namespace console
