// The window's key table: SDL key codes and modifiers to the PC keyboard's keys and rules.
#include "window/window_keys.h"

#include <SDL_keyboard.h>

#include "console/cp437.h"
#include "console/kit/pc_keys.h"

namespace window {

namespace {

// The keys that have no character.
struct NavSym {
  SDL_Keycode sym;
  console::pc::Nav nav;
};

constexpr NavSym kNavKeys[] = {
    {SDLK_UP, console::pc::Nav::Up},         {SDLK_DOWN, console::pc::Nav::Down},
    {SDLK_LEFT, console::pc::Nav::Left},     {SDLK_RIGHT, console::pc::Nav::Right},
    {SDLK_HOME, console::pc::Nav::Home},     {SDLK_END, console::pc::Nav::End},
    {SDLK_INSERT, console::pc::Nav::Insert}, {SDLK_DELETE, console::pc::Nav::Delete},
    {SDLK_PAGEUP, console::pc::Nav::PageUp}, {SDLK_PAGEDOWN, console::pc::Nav::PageDown},
    {SDLK_F1, console::pc::Nav::F1},         {SDLK_F2, console::pc::Nav::F2},
    {SDLK_F3, console::pc::Nav::F3},         {SDLK_F4, console::pc::Nav::F4},
    {SDLK_F5, console::pc::Nav::F5},         {SDLK_F6, console::pc::Nav::F6},
    {SDLK_F7, console::pc::Nav::F7},         {SDLK_F8, console::pc::Nav::F8},
    {SDLK_F9, console::pc::Nav::F9},         {SDLK_F10, console::pc::Nav::F10},
    {SDLK_F11, console::pc::Nav::F11},       {SDLK_F12, console::pc::Nav::F12},
};

// The keypad with NUM LOCK off: the key printed under the digit.
struct KeypadNav {
  SDL_Keycode sym;
  console::pc::Nav as;
};
constexpr KeypadNav kKeypadNav[] = {
    {SDLK_KP_8, console::pc::Nav::Up},     {SDLK_KP_2, console::pc::Nav::Down},
    {SDLK_KP_4, console::pc::Nav::Left},   {SDLK_KP_6, console::pc::Nav::Right},
    {SDLK_KP_7, console::pc::Nav::Home},   {SDLK_KP_1, console::pc::Nav::End},
    {SDLK_KP_0, console::pc::Nav::Insert}, {SDLK_KP_PERIOD, console::pc::Nav::Delete},
    {SDLK_KP_9, console::pc::Nav::PageUp}, {SDLK_KP_3, console::pc::Nav::PageDown},
};

KeyPress key(console::Key k) {
  return {KeyPress::Kind::Key, k};
}
KeyPress ignored() { return {}; }
KeyPress text() { return {KeyPress::Kind::Text, {}}; }

KeyPress pressed(const console::pc::Press& p) {
  switch (p.kind) {
    case console::pc::Press::Kind::Key:
      return key(p.key);
    case console::pc::Press::Kind::Interrupt:
      return {KeyPress::Kind::Interrupt, {}};
    case console::pc::Press::Kind::Ignored:
      break;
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
  const int mods = console::pc::modifiers(shift, ctrl, alt);

  for (const NavSym& n : kNavKeys) {
    if (n.sym == sym) return key(console::pc::nav_key(n.nav, mods));
  }
  for (const KeypadNav& k : kKeypadNav) {
    if (k.sym != sym) continue;
    if (mod & KMOD_NUM) return text();
    return key(console::pc::nav_key(k.as, mods));
  }
  // ALT with a typing key: the PC's ALT code, a key the program answers as any it has no use
  // for; the text event that follows is not a key.
  if (alt)
    return types(sym) ? KeyPress{KeyPress::Kind::DropText, console::pc::alt_key(static_cast<char32_t>(sym))}
                      : ignored();

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return key(ctrl ? console::KeyName::CtrlEnter : console::KeyName::Enter);
    case SDLK_ESCAPE:
      return key(console::KeyName::Escape);
    case SDLK_BACKSPACE:
      return key(console::KeyName::Backspace);
    case SDLK_TAB:
      return key(console::pc::tab_key(shift, ctrl));
    case SDLK_PAUSE: return ctrl ? KeyPress{KeyPress::Kind::Interrupt, {}} : ignored();  // CTRL+BREAK
    default: break;
  }
  if (ctrl) {
    // CTRL with a letter or one of @ [ \ ] ^ _ is a control code, as on a terminal; no text
    // event comes with it. CTRL with a digit or other sign still types it.
    if (console::pc::makes_control_code(static_cast<char32_t>(sym)))
      return pressed(console::pc::ctrl_key(static_cast<char32_t>(sym)));
    if (sym == ' ') return ignored();  // CTRL+SPACE types nothing
  }
  return types(sym) ? text() : ignored();
}

std::vector<console::Key> translate_text(std::string_view utf8) {
  std::vector<console::Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // A picture such as ◘ stands for a control code in code page 437: typed, it is no key.
    if (const std::optional<console::Key> k =
            console::pc::typed_key(console::detail::decode_utf8(utf8.data(), utf8.size(), i)))
      keys.push_back(*k);
  }
  return keys;
}

}  // namespace window
