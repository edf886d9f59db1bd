// The window's key table: SDL key codes and modifiers to the PC keyboard's keys and rules.
#include "window/window_keys.h"

#include <SDL_keyboard.h>

#include "console/cp437.h"
#include "console/kit/pc_keys.h"

namespace console {

namespace {

// The keys that have no character.
struct NavSym {
  SDL_Keycode sym;
  pc::Nav nav;
};

constexpr NavSym kNavKeys[] = {
    {SDLK_UP, pc::Nav::Up},         {SDLK_DOWN, pc::Nav::Down},     {SDLK_LEFT, pc::Nav::Left},
    {SDLK_RIGHT, pc::Nav::Right},   {SDLK_HOME, pc::Nav::Home},     {SDLK_END, pc::Nav::End},
    {SDLK_INSERT, pc::Nav::Insert}, {SDLK_DELETE, pc::Nav::Delete}, {SDLK_PAGEUP, pc::Nav::PageUp},
    {SDLK_PAGEDOWN, pc::Nav::PageDown},
    {SDLK_F1, pc::Nav::F1},         {SDLK_F2, pc::Nav::F2},         {SDLK_F3, pc::Nav::F3},
    {SDLK_F4, pc::Nav::F4},         {SDLK_F5, pc::Nav::F5},         {SDLK_F6, pc::Nav::F6},
    {SDLK_F7, pc::Nav::F7},         {SDLK_F8, pc::Nav::F8},         {SDLK_F9, pc::Nav::F9},
    {SDLK_F10, pc::Nav::F10},       {SDLK_F11, pc::Nav::F11},       {SDLK_F12, pc::Nav::F12},
};

// The keypad with NUM LOCK off: the key printed under the digit.
struct KeypadNav {
  SDL_Keycode sym;
  pc::Nav as;
};
constexpr KeypadNav kKeypadNav[] = {
    {SDLK_KP_8, pc::Nav::Up},     {SDLK_KP_2, pc::Nav::Down},       {SDLK_KP_4, pc::Nav::Left},
    {SDLK_KP_6, pc::Nav::Right},  {SDLK_KP_7, pc::Nav::Home},       {SDLK_KP_1, pc::Nav::End},
    {SDLK_KP_0, pc::Nav::Insert}, {SDLK_KP_PERIOD, pc::Nav::Delete}, {SDLK_KP_9, pc::Nav::PageUp},
    {SDLK_KP_3, pc::Nav::PageDown},
};

KeyPress key(Key k) { return {KeyPress::Kind::Key, k}; }
KeyPress ignored() { return {}; }
KeyPress text() { return {KeyPress::Kind::Text, {}}; }

KeyPress pressed(const pc::Press& p) {
  switch (p.kind) {
    case pc::Press::Kind::Key: return key(p.key);
    case pc::Press::Kind::Interrupt: return {KeyPress::Kind::Interrupt, {}};
    case pc::Press::Kind::Ignored: break;
  }
  return ignored();
}

// A key code that stands for a character: SDL gives a typing key its Unicode code point.
bool types(SDL_Keycode sym) { return sym >= 0x20 && sym != SDLK_DELETE && (sym & SDLK_SCANCODE_MASK) == 0; }

}  // namespace

KeyPress translate_key(std::int32_t sym, std::uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Only the left ALT: on Linux the right one is ALTGR, which types characters of its own.
  const bool alt = (mod & KMOD_LALT) != 0;
  const int mods = pc::modifiers(shift, ctrl, alt);

  for (const NavSym& n : kNavKeys) {
    if (n.sym == sym) return key(pc::nav_key(n.nav, mods));
  }
  for (const KeypadNav& k : kKeypadNav) {
    if (k.sym != sym) continue;
    if (mod & KMOD_NUM) return text();
    return key(pc::nav_key(k.as, mods));
  }
  // ALT with a typing key: the PC's ALT code, a key the program answers as any it has no use
  // for; the text event that follows is not a key.
  if (alt) return types(sym) ? KeyPress{KeyPress::Kind::DropText, pc::alt_key(static_cast<char32_t>(sym))} : ignored();

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key(ctrl ? KeyName::CtrlEnter : KeyName::Enter);
    case SDLK_ESCAPE: return key(KeyName::Escape);
    case SDLK_BACKSPACE: return key(KeyName::Backspace);
    case SDLK_TAB: return key(pc::tab_key(shift, ctrl));
    case SDLK_PAUSE: return ctrl ? KeyPress{KeyPress::Kind::Interrupt, {}} : ignored();  // CTRL+BREAK
    default: break;
  }
  if (ctrl) {
    // CTRL with a letter or one of @ [ \ ] ^ _ is a control code, as on a terminal; no text
    // event comes with it. CTRL with a digit or other sign still types it.
    if (pc::makes_control_code(static_cast<char32_t>(sym))) return pressed(pc::ctrl_key(static_cast<char32_t>(sym)));
    if (sym == ' ') return ignored();  // CTRL+SPACE types nothing
  }
  return types(sym) ? text() : ignored();
}

std::vector<Key> translate_text(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // A picture such as ◘ stands for a control code in code page 437: typed, it is no key.
    if (const std::optional<Key> k = pc::typed_key(detail::decode_utf8(utf8.data(), utf8.size(), i))) keys.push_back(*k);
  }
  return keys;
}

}  // namespace console
