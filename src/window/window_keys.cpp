// The window's key table: SDL key codes and modifiers to the program's keys.
#include "window/window_keys.h"

#include <SDL_keyboard.h>

#include "console/cp437.h"

namespace console {

namespace {

// The PC scan codes of the keys that have no character, plain and with SHIFT, CTRL and ALT: the
// codes the terminal's key decoder gives for the same keys, so both backends agree.
struct NavCodes {
  SDL_Keycode sym;
  unsigned char plain, shift, ctrl, alt;
};

constexpr NavCodes kNavCodes[] = {
    {SDLK_UP, 'H', 'H', 0x8D, 0x98},
    {SDLK_DOWN, 'P', 'P', 0x91, 0xA0},
    {SDLK_LEFT, 'K', 'K', 's', 0x9B},
    {SDLK_RIGHT, 'M', 'M', 't', 0x9D},
    {SDLK_HOME, 'G', 'G', 'w', 0x97},
    {SDLK_END, 'O', 'O', 'u', 0x9F},
    {SDLK_INSERT, 'R', 'R', 0x92, 0xA2},
    {SDLK_DELETE, 'S', 'S', 0x93, 0xA3},
    {SDLK_PAGEUP, 'I', 'I', 0x84, 0x99},
    {SDLK_PAGEDOWN, 'Q', 'Q', 'v', 0xA1},
    {SDLK_F1, ';', 'T', '^', 'h'},
    {SDLK_F2, '<', 'U', '_', 'i'},
    {SDLK_F3, '=', 'V', '`', 'j'},
    {SDLK_F4, '>', 'W', 'a', 'k'},
    {SDLK_F5, '?', 'X', 'b', 'l'},
    {SDLK_F6, '@', 'Y', 'c', 'm'},
    {SDLK_F7, 'A', 'Z', 'd', 'n'},
    {SDLK_F8, 'B', '[', 'e', 'o'},
    {SDLK_F9, 'C', '\\', 'f', 'p'},
    {SDLK_F10, 'D', ']', 'g', 'q'},
    {SDLK_F11, 0x85, 0x87, 0x89, 0x8B},
    {SDLK_F12, 0x86, 0x88, 0x8A, 0x8C},
};

// The keypad with NUM LOCK off: the key printed under the digit.
struct KeypadNav {
  SDL_Keycode sym;
  SDL_Keycode as;
};
constexpr KeypadNav kKeypadNav[] = {
    {SDLK_KP_8, SDLK_UP},     {SDLK_KP_2, SDLK_DOWN},     {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},  {SDLK_KP_7, SDLK_HOME},     {SDLK_KP_1, SDLK_END},
    {SDLK_KP_0, SDLK_INSERT}, {SDLK_KP_PERIOD, SDLK_DELETE}, {SDLK_KP_9, SDLK_PAGEUP},
    {SDLK_KP_3, SDLK_PAGEDOWN},
};

KeyPress key(Key k) { return {KeyPress::Kind::Key, k}; }
KeyPress ignored() { return {}; }
KeyPress text() { return {KeyPress::Kind::Text, {}}; }

KeyPress nav_key(SDL_Keycode sym, bool shift, bool ctrl, bool alt) {
  for (const NavCodes& c : kNavCodes) {
    if (c.sym != sym) continue;
    const unsigned char code = alt ? c.alt : ctrl ? c.ctrl : shift ? c.shift : c.plain;
    return key(Key::of_scan_code(code));
  }
  return ignored();
}

bool is_nav(SDL_Keycode sym) {
  for (const NavCodes& c : kNavCodes) {
    if (c.sym == sym) return true;
  }
  return false;
}

// A key code that stands for a character: SDL gives a typing key its Unicode code point.
bool types(SDL_Keycode sym) { return sym >= 0x20 && sym != SDLK_DELETE && (sym & SDLK_SCANCODE_MASK) == 0; }

}  // namespace

KeyPress translate_key(std::int32_t sym, std::uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Only the left ALT: on Linux the right one is ALTGR, which types characters of its own.
  const bool alt = (mod & KMOD_LALT) != 0;

  if (is_nav(sym)) return nav_key(sym, shift, ctrl, alt);
  for (const KeypadNav& k : kKeypadNav) {
    if (k.sym != sym) continue;
    if (mod & KMOD_NUM) return text();
    return nav_key(k.as, shift, ctrl, alt);
  }
  if (alt) return types(sym) ? KeyPress{KeyPress::Kind::DropText, {}} : ignored();

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key(ctrl ? KeyName::CtrlEnter : KeyName::Enter);
    case SDLK_ESCAPE: return key(KeyName::Escape);
    case SDLK_BACKSPACE: return key(KeyName::Backspace);
    case SDLK_TAB: return key(shift && !ctrl ? Key::of_scan_code(0x0F) : Key::of_byte('\t'));
    case SDLK_PAUSE: return ctrl ? KeyPress{KeyPress::Kind::Interrupt, {}} : ignored();  // CTRL+BREAK
    default: break;
  }
  if (ctrl) {
    // CTRL with a letter or one of @ [ \ ] ^ _ is a control code, as on a terminal; no text
    // event comes with it. CTRL with a digit or other sign still types it.
    if (sym == 'c') return {KeyPress::Kind::Interrupt, {}};
    if ((sym >= 'a' && sym <= 'z') || (sym >= '@' && sym <= '_')) {
      const char code = static_cast<char>(sym & 0x1F);
      return code == 0 ? ignored() : key(Key::of_byte(code));
    }
    if (sym == ' ') return ignored();  // CTRL+SPACE types nothing
  }
  return types(sym) ? text() : ignored();
}

std::vector<Key> translate_text(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const int b = unicode_to_cp437(detail::decode_utf8(utf8.data(), utf8.size(), i));
    // A picture such as ◘ stands for a control code in code page 437: typed, it is no key.
    if (b < 0x20 || b == 0x7F) continue;
    keys.push_back(Key{KeyName::Character, static_cast<char>(b)});
  }
  return keys;
}

}  // namespace console
