// The PC keyboard's codes for the keys without a character, by modifier: one table for every
// backend's key translation (the terminal's escape sequences, Windows' key events).
#pragma once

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

}  // namespace console::pc
