// One table of presses on a PC keyboard and what each means to the program, run through every
// backend's key translation (the terminal's bytes, Windows' key events, SDL's, the browser's).
#pragma once

#include <ostream>
#include <string>

#include "console/kit/debug_log.h"
#include "console/keys.h"

namespace testing_support {

// The keys of the table, as they sit on the keyboard.
enum class PcKey {
  // These keys have an empty ch in the table. Letters, digits and the blank share Typing and
  // differ only by their ch.
  Up, Down, Left, Right, Home, End, Insert, Delete, PageUp, PageDown, F1, F2, F3, F4,
  Escape, Enter, Backspace, Tab,
  Typing,  // a key that types a character: TypedKey::ch
};

// What a press gives: a key, or the end of the program at once.
struct PressResult {
  // With Interrupt the key field means nothing, and it is left at its default.
  enum class Kind { Key, Interrupt };
  Kind kind = Kind::Key;
  console::Key key;
  // Both fields are compared, the key of an Interrupt included: a result that ends the program
  // must leave its key at the default to equal kEndsTheProgram.
  friend bool operator==(const PressResult&, const PressResult&) = default;
  // GoogleTest finds this operator through the argument's namespace and uses it to print the two
  // sides of a failed comparison in words instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const PressResult& r) {
    return os << (r.kind == Kind::Interrupt ? "the end of the program" : console::key_name(r.key));
  }
};

// The table's rows fill these fields by position, so their order is part of the table: what, key,
// ch, shift, ctrl, alt, gives. Swapping two of the flags would still compile and would change the
// meaning of rows without a warning.
struct TypedKey {
  const char* what;
  PcKey key;
  // The character the key types with the SHIFT state held (a capital with SHIFT), UTF-8; for
  // CTRL and ALT, the key's own lower-case character.
  const char* ch;
  // The flag does not ask for ch to be changed: the row for a capital holds "A" and shift
  // together. With CTRL it is the reverse, ch stays "a" while the expected key is the code 0x01.
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  PressResult gives;
};

// The parameter is a Key, so a row can pass either a bare KeyName, which converts, or the result
// of Key::of_scan_code.
inline PressResult gives_key(console::Key k) { return {PressResult::Kind::Key, k}; }
// Taking the byte as unsigned lets the table write codes above 0x7F plainly, such as 0x8A for è.
// The cast keeps the same eight bits, even where char is signed and the value becomes negative.
inline PressResult gives_character(unsigned char b) {
  return gives_key(console::Key{console::KeyName::Character, static_cast<char>(b)});
}
// The empty braces give the default key, which the comparison above relies on.
inline const PressResult kEndsTheProgram{PressResult::Kind::Interrupt, {}};

// Every backend gives these keys for these presses.
inline const TypedKey kKeyTable[] = {
    {"UP", PcKey::Up, "", false, false, false, gives_key(console::KeyName::Up)},
    {"DOWN", PcKey::Down, "", false, false, false, gives_key(console::KeyName::Down)},
    {"LEFT", PcKey::Left, "", false, false, false, gives_key(console::KeyName::Left)},
    {"RIGHT", PcKey::Right, "", false, false, false, gives_key(console::KeyName::Right)},
    {"SHIFT+RIGHT is RIGHT", PcKey::Right, "", true, false, false, gives_key(console::KeyName::Right)},
    {"CTRL+LEFT", PcKey::Left, "", false, true, false, gives_key(console::KeyName::CtrlLeft)},
    {"CTRL+RIGHT", PcKey::Right, "", false, true, false, gives_key(console::KeyName::CtrlRight)},
    {"CTRL+UP, a key of no use", PcKey::Up, "", false, true, false, gives_key(console::Key::of_scan_code(0x8D))},
    {"ALT+DOWN, a key of no use", PcKey::Down, "", false, false, true, gives_key(console::Key::of_scan_code(0xA0))},
    {"HOME", PcKey::Home, "", false, false, false, gives_key(console::KeyName::Home)},
    {"END", PcKey::End, "", false, false, false, gives_key(console::KeyName::End)},
    {"INS", PcKey::Insert, "", false, false, false, gives_key(console::KeyName::Insert)},
    {"DEL", PcKey::Delete, "", false, false, false, gives_key(console::KeyName::Delete)},
    {"PAGE UP", PcKey::PageUp, "", false, false, false, gives_key(console::KeyName::PageUp)},
    {"PAGE DOWN", PcKey::PageDown, "", false, false, false, gives_key(console::KeyName::PageDown)},
    {"F1", PcKey::F1, "", false, false, false, gives_key(console::KeyName::F1)},
    {"F2", PcKey::F2, "", false, false, false, gives_key(console::KeyName::F2)},
    {"F3", PcKey::F3, "", false, false, false, gives_key(console::KeyName::F3)},
    {"F4", PcKey::F4, "", false, false, false, gives_key(console::KeyName::F4)},
    {"SHIFT+F1", PcKey::F1, "", true, false, false, gives_key(console::Key::of_scan_code('T'))},
    {"CTRL+F2", PcKey::F2, "", false, true, false, gives_key(console::Key::of_scan_code('_'))},
    {"ESC", PcKey::Escape, "", false, false, false, gives_key(console::KeyName::Escape)},
    {"ENTER", PcKey::Enter, "", false, false, false, gives_key(console::KeyName::Enter)},
    {"CTRL+ENTER", PcKey::Enter, "", false, true, false, gives_key(console::KeyName::CtrlEnter)},
    {"BACKSPACE", PcKey::Backspace, "", false, false, false, gives_key(console::KeyName::Backspace)},
    {"TAB", PcKey::Tab, "", false, false, false, gives_character('\t')},
    {"SHIFT+TAB, the back tab", PcKey::Tab, "", true, false, false, gives_key(console::Key::of_scan_code(0x0F))},
    {"a letter", PcKey::Typing, "a", false, false, false, gives_character('a')},
    {"a capital", PcKey::Typing, "A", true, false, false, gives_character('A')},
    {"a digit", PcKey::Typing, "7", false, false, false, gives_character('7')},
    {"a blank", PcKey::Typing, " ", false, false, false, gives_character(' ')},
    {"è, in code page 437", PcKey::Typing, "\u00e8", false, false, false, gives_character(0x8A)},
    {"à", PcKey::Typing, "\u00e0", false, false, false, gives_character(0x85)},
    {"ù", PcKey::Typing, "\u00f9", false, false, false, gives_character(0x97)},
    {"CTRL+A, its control code", PcKey::Typing, "a", false, true, false, gives_character(0x01)},
    {"CTRL+R", PcKey::Typing, "r", false, true, false, gives_character(0x12)},
    {"CTRL+J is CTRL+ENTER", PcKey::Typing, "j", false, true, false, gives_key(console::KeyName::CtrlEnter)},
    {"CTRL+H is BACKSPACE", PcKey::Typing, "h", false, true, false, gives_key(console::KeyName::Backspace)},
    {"CTRL+M is ENTER", PcKey::Typing, "m", false, true, false, gives_key(console::KeyName::Enter)},
    {"CTRL+C ends the program", PcKey::Typing, "c", false, true, false, kEndsTheProgram},
    {"ALT+X, the PC's ALT code: a key of no use", PcKey::Typing, "x", false, false, true,
     gives_key(console::Key::of_scan_code(0x2D))},
    {"ALT+A", PcKey::Typing, "a", false, false, true, gives_key(console::Key::of_scan_code(0x1E))},
    {"ALT+1", PcKey::Typing, "1", false, false, true, gives_key(console::Key::of_scan_code(0x78))},
};

// The one code point of a UTF-8 character of the table.
inline char32_t code_point(const char* utf8) {
  // Plain char is signed on many platforms: the first byte of è, 0xC3, would be negative there and
  // pass for a one-byte character in the test below.
  const auto* b = reinterpret_cast<const unsigned char*>(utf8);
  // An empty ch gives 0 here, its closing NUL, so the rows of the named keys can be passed too.
  if (b[0] < 0x80) return b[0];
  // Two bytes carry 5 + 6 bits. For è, bytes 0xC3 0xA8: 0x03 << 6 is 0xC0, and with 0x28 it makes
  // 0xE8.
  if (b[0] < 0xE0) return static_cast<char32_t>((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
  // Three bytes carry 4 + 6 + 6 bits, enough up to U+FFFF. Nothing checks the bytes that follow
  // the first, so ch must be well-formed and no longer than three bytes.
  return static_cast<char32_t>((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
}

}  // namespace testing_support
