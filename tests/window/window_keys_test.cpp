// The window's key table: SDL key presses and text to the program's keys, as the terminal gives them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/accent_table.h"
#include "support/key_table.h"
#include "window/window_keys.h"

using console::Key;
using console::KeyName;
using window::KeyPress;

namespace {

KeyPress key(Key k) { return {KeyPress::Kind::Key, k}; }
constexpr KeyPress kText{KeyPress::Kind::Text, {}};
constexpr KeyPress kIgnored{};
constexpr KeyPress kInterrupt{KeyPress::Kind::Interrupt, {}};

struct Case {
  const char* what;
  SDL_Keycode sym;
  Uint16 mod;
  KeyPress expected;
};

// The presses the key table leaves out: the keypad, NUM LOCK, ALTGR, the right CTRL, keys of no use.
// NUM LOCK is held in the cases where the keypad matters; elsewhere it must change nothing.
const Case kCases[] = {
    {"digit with NUM LOCK", SDLK_5, KMOD_NUM, kText},
    {"ALTGR types (it is the right ALT)", SDLK_e, KMOD_RALT, kText},
    {"keypad ENTER", SDLK_KP_ENTER, KMOD_NUM, key(KeyName::Enter)},
    {"CTRL+ENTER, right CTRL", SDLK_RETURN, KMOD_RCTRL, key(KeyName::CtrlEnter)},
    {"CTRL+[ is ESC", SDLK_LEFTBRACKET, KMOD_LCTRL, key(KeyName::Escape)},
    {"HOME with NUM LOCK held", SDLK_HOME, KMOD_NUM, key(KeyName::Home)},
    {"CTRL+RIGHT, right CTRL", SDLK_RIGHT, KMOD_RCTRL, key(KeyName::CtrlRight)},
    {"ALT+LEFT", SDLK_LEFT, KMOD_LALT, key(Key::of_scan_code(0x9B))},
    {"F5", SDLK_F5, KMOD_NONE, key(KeyName::F5)},
    {"F12", SDLK_F12, KMOD_NONE, key(KeyName::F12)},
    {"keypad 8 without NUM LOCK is UP", SDLK_KP_8, KMOD_NONE, key(KeyName::Up)},
    {"keypad 0 without NUM LOCK is INS", SDLK_KP_0, KMOD_NONE, key(KeyName::Insert)},
    {"keypad . without NUM LOCK is DEL", SDLK_KP_PERIOD, KMOD_NONE, key(KeyName::Delete)},
    {"keypad 8 with NUM LOCK types", SDLK_KP_8, KMOD_NUM, kText},
    {"keypad 5 without NUM LOCK", SDLK_KP_5, KMOD_NONE, kIgnored},
    {"CTRL+SHIFT+C ends the program", SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, kInterrupt},
    {"CTRL+BREAK ends it too", SDLK_PAUSE, KMOD_LCTRL, kInterrupt},
    {"CTRL+digit types the digit", SDLK_1, KMOD_LCTRL, kText},
    {"CTRL+SPACE types nothing", SDLK_SPACE, KMOD_LCTRL, kIgnored},
    {"ALT+letter: the PC's ALT code, a key of no use, and its text is dropped", SDLK_x, KMOD_LALT,
     {KeyPress::Kind::DropText, Key::of_scan_code(0x2D)}},
    {"ALT+ENTER", SDLK_RETURN, KMOD_LALT, kIgnored},
    {"a modifier alone", SDLK_LSHIFT, KMOD_LSHIFT, kIgnored},
    {"F13", SDLK_F13, KMOD_NONE, kIgnored},
    {"CAPS LOCK", SDLK_CAPSLOCK, KMOD_NONE, kIgnored},
};

}  // namespace

// The presses only the window has: the keypad and NUM LOCK, ALTGR, what is no key at all.
TEST(WindowKeys, KeysOfTheWindowsOwn) {
  for (const Case& c : kCases) {
    EXPECT_EQ(window::translate_key(c.sym, c.mod), c.expected) << c.what;
  }
}

namespace {

using testing_support::PcKey;
using testing_support::PressResult;
using testing_support::TypedKey;

SDL_Keycode sdl_key_code(const TypedKey& t) {
  switch (t.key) {
    case PcKey::Up: return SDLK_UP;
    case PcKey::Down: return SDLK_DOWN;
    case PcKey::Left: return SDLK_LEFT;
    case PcKey::Right: return SDLK_RIGHT;
    case PcKey::Home: return SDLK_HOME;
    case PcKey::End: return SDLK_END;
    case PcKey::Insert: return SDLK_INSERT;
    case PcKey::Delete: return SDLK_DELETE;
    case PcKey::PageUp: return SDLK_PAGEUP;
    case PcKey::PageDown: return SDLK_PAGEDOWN;
    case PcKey::F1: return SDLK_F1;
    case PcKey::F2: return SDLK_F2;
    case PcKey::F3: return SDLK_F3;
    case PcKey::F4: return SDLK_F4;
    case PcKey::Escape: return SDLK_ESCAPE;
    case PcKey::Enter: return SDLK_RETURN;
    case PcKey::Backspace: return SDLK_BACKSPACE;
    case PcKey::Tab: return SDLK_TAB;
    case PcKey::Typing: break;
  }
  // SDL names a typing key by the character it types without SHIFT.
  char32_t c = testing_support::code_point(t.ch);
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return static_cast<SDL_Keycode>(c);
}

// What the window makes of a press: its key event, and the text event SDL sends after a key
// that types.
std::vector<PressResult> window_press(const TypedKey& t) {
  const Uint16 mod = static_cast<Uint16>((t.shift ? KMOD_LSHIFT : 0) | (t.ctrl ? KMOD_LCTRL : 0) | (t.alt ? KMOD_LALT : 0));
  const KeyPress p = window::translate_key(sdl_key_code(t), mod);
  std::vector<PressResult> got;
  switch (p.kind) {
    case KeyPress::Kind::Key:
    case KeyPress::Kind::DropText: got.push_back(testing_support::gives_key(p.key)); break;
    case KeyPress::Kind::Interrupt: got.push_back(testing_support::kEndsTheProgram); break;
    case KeyPress::Kind::Text:
      for (const Key k : window::translate_text(t.ch)) got.push_back(testing_support::gives_key(k));
      break;
    case KeyPress::Kind::Ignored: break;
  }
  return got;
}

}  // namespace

TEST(WindowKeys, EveryPressOfTheKeyTableGivesItsKey) {
  for (const TypedKey& t : testing_support::kKeyTable) {
    EXPECT_EQ(window_press(t), std::vector<PressResult>{t.gives}) << t.what;
  }
}

TEST(WindowKeys, AccentedLettersComeToThePhraseAsPlainLetters) {
  for (const testing_support::AccentedLetter& a : testing_support::kAccentedLetters) {
    testing_support::expect_plain_in_phrase(a, window_press(testing_support::press_of(a)));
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
  for (const TextCase& c : cases) EXPECT_EQ(window::translate_text(c.utf8), c.keys) << c.utf8;
}
