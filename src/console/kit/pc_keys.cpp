// The PC keyboard's scan codes for the extended keys and for ALT with an ordinary key; CTRL, TAB
// and the typed characters.
#include "console/kit/pc_keys.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/cp437.h"

namespace console::pc {

namespace {

struct NavCodes {
  unsigned char plain, shift, ctrl, alt;  // the scan code after the 0 prefix
};

constexpr std::array<NavCodes, 22> kNavCodes = {{
    {'H', 'H', 0x8D, 0x98},  // Up
    {'P', 'P', 0x91, 0xA0},  // Down
    {'K', 'K', 's', 0x9B},   // Left
    {'M', 'M', 't', 0x9D},   // Right
    {'G', 'G', 'w', 0x97},   // Home
    {'O', 'O', 'u', 0x9F},   // End
    {'R', 'R', 0x92, 0xA2},  // Insert
    {'S', 'S', 0x93, 0xA3},  // Delete
    {'I', 'I', 0x84, 0x99},  // Page up
    {'Q', 'Q', 'v', 0xA1},   // Page down
    {';', 'T', '^', 'h'},    // F1
    {'<', 'U', '_', 'i'},    // F2
    {'=', 'V', '`', 'j'},    // F3
    {'>', 'W', 'a', 'k'},    // F4
    {'?', 'X', 'b', 'l'},    // F5
    {'@', 'Y', 'c', 'm'},    // F6
    {'A', 'Z', 'd', 'n'},    // F7
    {'B', '[', 'e', 'o'},    // F8
    {'C', '\\', 'f', 'p'},   // F9
    {'D', ']', 'g', 'q'},    // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

constexpr unsigned char kAltLetters[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};
constexpr std::string_view kAltPunctuation = "-=[];'`\\,./";
constexpr unsigned char kAltPunctuationCodes[] = {0x82, 0x83, 0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35};
static_assert(std::size(kAltPunctuationCodes) == kAltPunctuation.size());
// ALT with a key the PC keyboard gave no code for (a shifted sign, an accented letter).
constexpr unsigned char kAltWithoutScanCode = 0xFF;

}  // namespace

Key nav_key(Nav k, int mods) {
  const NavCodes& c = kNavCodes[static_cast<std::size_t>(k)];
  unsigned char code = c.plain;
  if (mods & kAlt) code = c.alt;
  else if (mods & kCtrl) code = c.ctrl;
  else if (mods & kShift) code = c.shift;
  return Key::of_scan_code(code);
}

Key alt_key(char32_t c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= 'A' && c <= 'Z') return Key::of_scan_code(kAltLetters[c - 'A']);
  if (c == '0') return Key::of_scan_code(0x81);
  if (c >= '1' && c <= '9') return Key::of_scan_code(static_cast<unsigned char>(0x78 + (c - '1')));
  if (c < 0x80) {
    if (const std::size_t at = kAltPunctuation.find(static_cast<char>(c)); at != std::string_view::npos) {
      return Key::of_scan_code(kAltPunctuationCodes[at]);
    }
  }
  return Key::of_scan_code(kAltWithoutScanCode);
}

Press control_code(unsigned char code) {
  if (code == 0x03) return {Press::Kind::Interrupt, {}};
  if (code == 0) return {};
  return {Press::Kind::Key, Key::of_byte(static_cast<char>(code))};
}

bool makes_control_code(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= '@' && c <= '_'); }

Press ctrl_key(char32_t c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (!makes_control_code(c)) return {};
  return control_code(static_cast<unsigned char>(c & 0x1F));
}

std::optional<Key> typed_key(char32_t c) {
  int b = unicode_to_cp437(c);
  // Latin-1's capitals sit 0x20 below their small letters.
  if (b < 0 && c >= U'\u00C0' && c <= U'\u00DE') {
    const int small = unicode_to_cp437(c + 0x20);
    if (small > 0 && plain_letter(static_cast<std::uint8_t>(small)) != 0) b = plain_letter(static_cast<std::uint8_t>(small));
  }
  if (b < 0x20 || b == 0x7F) return std::nullopt;
  return Key{KeyName::Character, static_cast<char>(b)};
}

Key tab_key(bool shift, bool ctrl) { return shift && !ctrl ? Key::of_scan_code(0x0F) : Key::of_byte('\t'); }

}  // namespace console::pc
