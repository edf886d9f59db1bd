// The PC keyboard as every backend translates it: the codes of the keys without a character, by
// modifier, and the rules for CTRL, ALT and TAB, decided here once for the terminal, the Windows
// console, the window and the page.
#pragma once

#include <optional>

#include "console/keys.h"

namespace console::pc {

// The keys with a code of their own and no character.
enum class Nav { Up, Down, Left, Right, Home, End, Insert, Delete, PageUp, PageDown,
                 F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

// Modifier bits, as xterm numbers them (its modifier parameter is one more than these).
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;

// The key as the PC gave it: a shifted arrow is still the arrow, CTRL and ALT give keys of their
// own; ALT wins over CTRL, CTRL over SHIFT.
Key nav_key(Nav key, int mods);

// ALT with an ordinary key, a key the program has no use for: 0 and the key's ALT scan code as
// the PC reported it, so that screens answer it like any other unbound key.
Key alt_key(char32_t c);

// The modifier bits of the modifiers held.
constexpr int modifiers(bool shift, bool ctrl, bool alt) {
  return (shift ? kShift : 0) | (ctrl ? kCtrl : 0) | (alt ? kAlt : 0);
}

// What a press means to the program, whatever the backend.
struct Press {
  enum class Kind {
    Ignored,    // no key: the program never sees it
    Key,        // key holds the program's key
    Interrupt,  // CTRL+C, CTRL+BREAK: the program ends at once
  };
  Kind kind = Kind::Ignored;
  Key key;
  friend bool operator==(const Press&, const Press&) = default;
};

// The key a control code stands for, as a terminal sends them: CTRL+C ends the program, 0 (CTRL+@,
// CTRL+SPACE) is no key, as it would be half of an extended key; ENTER, ESC, BACKSPACE and
// CTRL+ENTER (CTRL+J) come as 13, 27, 8 and 10, the rest as the character of their byte.
Press control_code(unsigned char code);

// Whether CTRL turns the key into a control code: a letter, either case, or one of @ [ \ ] ^ _.
bool makes_control_code(char32_t c);
// CTRL with such a key: the control code it types (CTRL+M is ENTER, CTRL+H BACKSPACE, CTRL+A 1).
Press ctrl_key(char32_t c);

// The key a typed character gives: its code page 437 byte. A capital with an accent that code page
// 437 lacks (À È Ì Ò Ù, Â Ê Î Ô Û ...) is typed as its plain capital, the way the PC's own capitals
// dropped the accent; any other character without a byte, or a picture such as ◘ that stands for a
// control code, is no key.
std::optional<Key> typed_key(char32_t c);

// TAB: SHIFT+TAB is the PC's back tab, a key the program has no use for; CTRL+TAB is TAB.
Key tab_key(bool shift, bool ctrl);

}  // namespace console::pc
