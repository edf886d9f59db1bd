// The page's key table: the browser's key values and modifiers to PC scan codes and the program's keys.
#include "web/web_keys.h"

#include <string_view>

#include "console/cp437.h"
#include "console/kit/pc_keys.h"

namespace web {

namespace {

// The browser's names of the keys that have no character (the "key" of a KeyboardEvent).
struct NamedNav {
  std::string_view name;
  console::pc::Nav nav;
};
constexpr NamedNav kNavKeys[] = {
    {"ArrowUp", console::pc::Nav::Up},     {"ArrowDown", console::pc::Nav::Down},
    {"ArrowLeft", console::pc::Nav::Left}, {"ArrowRight", console::pc::Nav::Right},
    {"Home", console::pc::Nav::Home},      {"End", console::pc::Nav::End},
    {"Insert", console::pc::Nav::Insert},  {"Delete", console::pc::Nav::Delete},
    {"PageUp", console::pc::Nav::PageUp},  {"PageDown", console::pc::Nav::PageDown},
    {"F1", console::pc::Nav::F1},          {"F2", console::pc::Nav::F2},
    {"F3", console::pc::Nav::F3},          {"F4", console::pc::Nav::F4},
    {"F5", console::pc::Nav::F5},          {"F6", console::pc::Nav::F6},
    {"F7", console::pc::Nav::F7},          {"F8", console::pc::Nav::F8},
    {"F9", console::pc::Nav::F9},          {"F10", console::pc::Nav::F10},
    {"F11", console::pc::Nav::F11},        {"F12", console::pc::Nav::F12},
};

WebKeyPress kept(console::Key k) {
  return {WebKeyPress::Kind::Key, k, true};
}
// A key the program only answers as unknown, whose use the browser keeps (F5 reloads, F11 fills
// the screen, CTRL+R reloads).
WebKeyPress shared(console::Key k) {
  return {WebKeyPress::Kind::Key, k, false};
}
constexpr WebKeyPress kIgnored{};

WebKeyPress nav_press(console::pc::Nav nav, int mods) {
  const console::Key k = console::pc::nav_key(nav, mods);
  // F4 to F12 are the browser's (reload, full screen, its tools); the program has no use for them.
  const bool browsers = nav >= console::pc::Nav::F4 && nav <= console::pc::Nav::F12;
  return browsers ? shared(k) : kept(k);
}

// The one character of a key value, or 0 when the value is a name ("Enter", "Dead", ...).
char32_t single_character(std::string_view key) {
  std::size_t i = 0;
  const char32_t c = console::detail::decode_utf8(key.data(), key.size(), i);
  return i == key.size() && !key.empty() ? c : 0;
}

WebKeyPress control_press(char32_t c) {
  // CTRL with a letter or one of @ [ \ ] ^ _ is a control code, as on a terminal.
  const console::pc::Press p = console::pc::ctrl_key(c);
  if (p.kind == console::pc::Press::Kind::Interrupt) return {WebKeyPress::Kind::Interrupt, {}, true};
  if (p.kind == console::pc::Press::Kind::Ignored) return kIgnored;
  const console::Key k = p.key;
  // The program's own control keys (CTRL+J, CTRL+H, CTRL+M, CTRL+[) are kept; the rest are the
  // browser's shortcuts (CTRL+R, CTRL+F, CTRL+L, ...), which the program only answers as unknown.
  return k.name == console::KeyName::Character ? shared(k) : kept(k);
}

}  // namespace

WebKeyPress translate_web_key(const WebKeyEvent& e) {
  // The system's key (Windows, Command) makes every press a shortcut of the system or the browser.
  if (e.meta) return kIgnored;
  // ALTGR types a character of its own: neither CTRL nor ALT is meant.
  const bool ctrl = e.ctrl && !e.alt_graph;
  const bool alt = e.alt && !e.alt_graph;

  for (const NamedNav& n : kNavKeys) {
    if (n.name == e.key) return nav_press(n.nav, console::pc::modifiers(e.shift, ctrl, alt));
  }
  if (e.key == "Enter") {
    if (alt) return kIgnored;
    return kept(ctrl ? console::KeyName::CtrlEnter : console::KeyName::Enter);
  }
  if (e.key == "Escape") return kept(console::KeyName::Escape);
  if (e.key == "Backspace") return kept(console::KeyName::Backspace);
  if (e.key == "Tab") return kept(console::pc::tab_key(e.shift, ctrl));
  // CTRL+BREAK, which the browser names after what the key does.
  if ((e.key == "Cancel" || e.key == "Pause") && ctrl) return {WebKeyPress::Kind::Interrupt, {}, true};

  const char32_t c = single_character(e.key);
  if (c == 0) return kIgnored;  // a modifier, a dead key, a key the program does not know
  if (alt) return kept(console::pc::alt_key(c));
  if (ctrl) return control_press(c);
  // A picture such as ◘ stands for a control code in code page 437: typed, it is no key.
  const std::optional<console::Key> k = console::pc::typed_key(c);
  return k ? kept(*k) : kIgnored;
}

}  // namespace web
