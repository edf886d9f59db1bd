// The Windows key table: virtual keys and control-key states to the program's keys.
#include "winconsole/windows_keys.h"

#include "console/cp437.h"
#include "console/kit/pc_keys.h"

namespace winconsole {

namespace {

struct NavVirtualKey {
  std::uint16_t virtual_key;
  console::pc::Nav nav;
};

// The keypad with NUM LOCK off reports the same virtual keys as the keys printed on it.
constexpr NavVirtualKey kNavKeys[] = {
    {vk::kUp, console::pc::Nav::Up},         {vk::kDown, console::pc::Nav::Down},
    {vk::kLeft, console::pc::Nav::Left},     {vk::kRight, console::pc::Nav::Right},
    {vk::kHome, console::pc::Nav::Home},     {vk::kEnd, console::pc::Nav::End},
    {vk::kInsert, console::pc::Nav::Insert}, {vk::kDelete, console::pc::Nav::Delete},
    {vk::kPrior, console::pc::Nav::PageUp},  {vk::kNext, console::pc::Nav::PageDown},
};

WindowsKey key(console::Key k) {
  return {WindowsKey::Kind::Key, k};
}
WindowsKey ignored() { return {}; }
WindowsKey interrupt() { return {WindowsKey::Kind::Interrupt, {}}; }

WindowsKey pressed(const console::pc::Press& p) {
  switch (p.kind) {
    case console::pc::Press::Kind::Key:
      return key(p.key);
    case console::pc::Press::Kind::Interrupt:
      return interrupt();
    case console::pc::Press::Kind::Ignored:
      break;
  }
  return ignored();
}

// A typed character: its code page 437 byte, or nothing without one. A picture such as ☺ stands
// for a control code in code page 437: typed, it is no key.
WindowsKey character(char16_t ch) {
  if (ch >= 0xD800 && ch <= 0xDFFF) return ignored();  // half of a character beyond code page 437
  const std::optional<console::Key> k = console::pc::typed_key(ch);
  return k ? key(*k) : ignored();
}

}  // namespace

WindowsKey translate_key_event(const WindowsKeyEvent& e) {
  if (!e.down) {
    // ALT and digits on the keypad (ALT+0232 for è): the character comes with ALT's release.
    return e.virtual_key == vk::kMenu && e.ch != 0 ? character(e.ch) : ignored();
  }
  const bool shift = (e.control & control_key::kShift) != 0;
  bool ctrl = (e.control & (control_key::kLeftCtrl | control_key::kRightCtrl)) != 0;
  bool alt = (e.control & (control_key::kLeftAlt | control_key::kRightAlt)) != 0;
  // ALTGR, which types @ # [ ] on an Italian keyboard, comes as RIGHT ALT with LEFT CTRL: the
  // character it types is what counts.
  if (ctrl && alt && e.ch >= 0x20) ctrl = alt = false;

  const int mods = console::pc::modifiers(shift, ctrl, alt);
  for (const NavVirtualKey& n : kNavKeys) {
    if (n.virtual_key == e.virtual_key) return key(console::pc::nav_key(n.nav, mods));
  }
  if (e.virtual_key >= vk::kF1 && e.virtual_key <= vk::kF12) {
    const auto nav =
        static_cast<console::pc::Nav>(static_cast<int>(console::pc::Nav::F1) + (e.virtual_key - vk::kF1));
    return key(console::pc::nav_key(nav, mods));
  }
  switch (e.virtual_key) {
    case vk::kCancel: return interrupt();  // CTRL+BREAK
    case vk::kReturn:
      if (alt) return key(console::pc::alt_key(U'\r'));
      return key(ctrl ? console::KeyName::CtrlEnter : console::KeyName::Enter);
    case vk::kEscape:
      return key(console::KeyName::Escape);
    case vk::kBack:
      return key(console::KeyName::Backspace);
    case vk::kTab:
      return key(console::pc::tab_key(shift, ctrl));
    default: break;
  }
  if (e.ch == 0) return ignored();  // a modifier alone, CAPS LOCK, CTRL with a digit
  if (alt) return key(console::pc::alt_key(e.ch));
  if (ctrl && e.ch < 0x20) {
    // CTRL with a letter or one of @ [ \ ] ^ _ comes as its control code, which means what it
    // means on a terminal: CTRL+C ends the program, CTRL+J is CTRL+ENTER, CTRL+H BACKSPACE.
    return pressed(console::pc::control_code(static_cast<unsigned char>(e.ch)));
  }
  return character(e.ch);
}

}  // namespace winconsole
