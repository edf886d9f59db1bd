// The window's key table: SDL key presses and text to the program's keys, as the terminal gives them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "window/window_keys.h"

using console::Key;
using console::KeyName;
using console::KeyPress;

namespace {

KeyPress key(Key k) { return {KeyPress::Kind::Key, k}; }
constexpr KeyPress kText{KeyPress::Kind::Text, {}};
constexpr KeyPress kIgnored{};
constexpr KeyPress kInterrupt{KeyPress::Kind::Interrupt, {}};
constexpr KeyPress kDropText{KeyPress::Kind::DropText, {}};

struct Case {
  const char* what;
  SDL_Keycode sym;
  Uint16 mod;
  KeyPress expected;
};

// NUM LOCK is held in the cases where the keypad matters; elsewhere it must change nothing.
const Case kCases[] = {
    {"letter: its text event brings it", SDLK_a, KMOD_NONE, kText},
    {"shifted letter", SDLK_a, KMOD_LSHIFT, kText},
    {"accented letter of an Italian keyboard", 0xE8, KMOD_NONE, kText},
    {"space", SDLK_SPACE, KMOD_NONE, kText},
    {"digit with NUM LOCK", SDLK_5, KMOD_NUM, kText},
    {"ALTGR types (it is the right ALT)", SDLK_e, KMOD_RALT, kText},
    {"ENTER", SDLK_RETURN, KMOD_NONE, key(KeyName::Enter)},
    {"keypad ENTER", SDLK_KP_ENTER, KMOD_NUM, key(KeyName::Enter)},
    {"CTRL+ENTER", SDLK_RETURN, KMOD_LCTRL, key(KeyName::CtrlEnter)},
    {"CTRL+ENTER, right CTRL", SDLK_RETURN, KMOD_RCTRL, key(KeyName::CtrlEnter)},
    {"CTRL+J", SDLK_j, KMOD_LCTRL, key(KeyName::CtrlEnter)},
    {"ESC", SDLK_ESCAPE, KMOD_NONE, key(KeyName::Escape)},
    {"BACKSPACE", SDLK_BACKSPACE, KMOD_NONE, key(KeyName::Backspace)},
    {"CTRL+H is BACKSPACE", SDLK_h, KMOD_LCTRL, key(KeyName::Backspace)},
    {"CTRL+M is ENTER", SDLK_m, KMOD_LCTRL, key(KeyName::Enter)},
    {"CTRL+[ is ESC", SDLK_LEFTBRACKET, KMOD_LCTRL, key(KeyName::Escape)},
    {"CTRL+A: its control code, as a terminal sends it", SDLK_a, KMOD_LCTRL, key(Key{KeyName::Character, 1})},
    {"TAB", SDLK_TAB, KMOD_NONE, key(Key{KeyName::Character, '\t'})},
    {"SHIFT+TAB", SDLK_TAB, KMOD_LSHIFT, key(Key::of_scan_code(0x0F))},
    {"DEL", SDLK_DELETE, KMOD_NONE, key(KeyName::Delete)},
    {"INS", SDLK_INSERT, KMOD_NONE, key(KeyName::Insert)},
    {"HOME", SDLK_HOME, KMOD_NUM, key(KeyName::Home)},
    {"END", SDLK_END, KMOD_NONE, key(KeyName::End)},
    {"PAGE UP", SDLK_PAGEUP, KMOD_NONE, key(KeyName::PageUp)},
    {"PAGE DOWN", SDLK_PAGEDOWN, KMOD_NONE, key(KeyName::PageDown)},
    {"UP", SDLK_UP, KMOD_NONE, key(KeyName::Up)},
    {"DOWN", SDLK_DOWN, KMOD_NONE, key(KeyName::Down)},
    {"LEFT", SDLK_LEFT, KMOD_NONE, key(KeyName::Left)},
    {"RIGHT", SDLK_RIGHT, KMOD_NONE, key(KeyName::Right)},
    {"SHIFT+LEFT is LEFT", SDLK_LEFT, KMOD_LSHIFT, key(KeyName::Left)},
    {"CTRL+LEFT", SDLK_LEFT, KMOD_LCTRL, key(KeyName::CtrlLeft)},
    {"CTRL+RIGHT", SDLK_RIGHT, KMOD_RCTRL, key(KeyName::CtrlRight)},
    {"CTRL+UP: a key of its own", SDLK_UP, KMOD_LCTRL, key(Key::of_scan_code(0x8D))},
    {"ALT+LEFT", SDLK_LEFT, KMOD_LALT, key(Key::of_scan_code(0x9B))},
    {"F1", SDLK_F1, KMOD_NONE, key(KeyName::F1)},
    {"F2 (word hints)", SDLK_F2, KMOD_NONE, key(KeyName::F2)},
    {"F5", SDLK_F5, KMOD_NONE, key(KeyName::F5)},
    {"F12", SDLK_F12, KMOD_NONE, key(KeyName::F12)},
    {"SHIFT+F1", SDLK_F1, KMOD_LSHIFT, key(Key::of_scan_code('T'))},
    {"CTRL+F2", SDLK_F2, KMOD_LCTRL, key(Key::of_scan_code('_'))},
    {"keypad 8 without NUM LOCK is UP", SDLK_KP_8, KMOD_NONE, key(KeyName::Up)},
    {"keypad 0 without NUM LOCK is INS", SDLK_KP_0, KMOD_NONE, key(KeyName::Insert)},
    {"keypad . without NUM LOCK is DEL", SDLK_KP_PERIOD, KMOD_NONE, key(KeyName::Delete)},
    {"keypad 8 with NUM LOCK types", SDLK_KP_8, KMOD_NUM, kText},
    {"keypad 5 without NUM LOCK", SDLK_KP_5, KMOD_NONE, kIgnored},
    {"CTRL+C ends the program", SDLK_c, KMOD_LCTRL, kInterrupt},
    {"CTRL+SHIFT+C too", SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, kInterrupt},
    {"CTRL+BREAK too", SDLK_PAUSE, KMOD_LCTRL, kInterrupt},
    {"CTRL+digit types the digit", SDLK_1, KMOD_LCTRL, kText},
    {"CTRL+SPACE types nothing", SDLK_SPACE, KMOD_LCTRL, kIgnored},
    {"ALT+letter: no key, and its text is dropped", SDLK_x, KMOD_LALT, kDropText},
    {"ALT+ENTER", SDLK_RETURN, KMOD_LALT, kIgnored},
    {"a modifier alone", SDLK_LSHIFT, KMOD_LSHIFT, kIgnored},
    {"F13", SDLK_F13, KMOD_NONE, kIgnored},
    {"CAPS LOCK", SDLK_CAPSLOCK, KMOD_NONE, kIgnored},
};

}  // namespace

TEST(WindowKeys, EveryPressGivesTheKeyTheTerminalGives) {
  for (const Case& c : kCases) {
    EXPECT_EQ(console::translate_key(c.sym, c.mod), c.expected) << c.what;
  }
}

TEST(WindowKeys, TextIsCodePage437OneKeyPerCharacter) {
  const auto ch = [](unsigned char b) { return Key{KeyName::Character, static_cast<char>(b)}; };
  struct TextCase {
    const char* utf8;
    std::vector<Key> keys;
  };
  const TextCase cases[] = {
      {"a", {ch('a')}},
      {" ", {ch(' ')}},
      {"è", {ch(0x8A)}},
      {"à", {ch(0x85)}},
      {"ÄÉ", {ch(0x8E), ch(0x90)}},  // an input method may commit several at once
      {"€", {}},                      // no code page 437 form
      {"◘", {}},                      // the picture of a control code is no key
      {"⌂", {}},                      // nor is the picture of 127
      {"x€y", {ch('x'), ch('y')}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(console::translate_text(c.utf8), c.keys) << c.utf8;
}
