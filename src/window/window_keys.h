// The window's keys: SDL key presses and typed text turned into the program's keys through the PC
// keyboard's rules (console/kit/pc_keys.h), the same keys the terminal backend gives for the same presses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace window {

// What one key press means to the program.
struct KeyPress {
  enum class Kind {
    Ignored,    // a key the program has no use for
    Key,        // key holds the program's key
    Interrupt,  // CTRL+C or CTRL+BREAK: the program ends at once
    Text,       // a key that types: its character comes in the text event that follows
    DropText,   // ALT with a typing key: key holds the PC's ALT code, and the text event that follows is not a key
  };
  Kind kind = Kind::Ignored;
  console::Key key;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// A key press as SDL reports it: its key code (SDL_Keycode) and the modifiers held (SDL_Keymod).
KeyPress translate_key(std::int32_t sym, std::uint16_t mod);

// The keys of a text event (UTF-8): one per character with a code page 437 form; a character
// without one, or one whose byte is a control code, is no key.
std::vector<console::Key> translate_text(std::string_view utf8);

}  // namespace window
