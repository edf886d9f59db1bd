// Conversions between code page 437 and UTF-8 or UTF-16.
#include "console/cp437.h"

namespace console {

// Converts text between code page 437 bytes and Unicode, both ways resting on kCp437ToUnicode.
// Towards UTF-8, append_utf8 encodes the 256 entries once into a shared table, and the conversions
// then copy ready-made forms from it. Towards code page 437, each character goes through
// unicode_to_cp437, and a result of -1 leaves it out of the reply.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For é, U+00E9, the top bits give 0xC0 | 3 = 0xC3 and the low six give 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {
struct Utf8Table {
  std::array<std::string, 256> forms;
  Utf8Table() {
    for (int i = 0; i < 256; ++i) append_utf8(forms[static_cast<std::size_t>(i)], kCp437ToUnicode[static_cast<std::size_t>(i)]);
  }
};
const Utf8Table& table() {
  // Built on the first call and kept until the program exits, so the views cp437_utf8 hands out
  // stay valid.
  static const Utf8Table t;
  return t;
}
}  // namespace

std::string_view cp437_utf8(std::uint8_t byte) { return table().forms[byte]; }

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Moves i on even over a bad byte, so the loop always ends; the 0xFFFD it then returns has no
    // code page 437 form and is dropped.
    char32_t c = detail::decode_utf8(utf8.data(), utf8.size(), i);
    int b = unicode_to_cp437(c);
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  // Only a lower bound: a byte from 0x80 up becomes two or three bytes.
  out.reserve(cp437.size());
  for (char ch : cp437) out += cp437_utf8(static_cast<std::uint8_t>(ch));
  return out;
}

std::u16string cp437_to_utf16(std::string_view cp437) {
  std::u16string out;
  out.reserve(cp437.size());
  // Every character of the table lies in the Basic Multilingual Plane: one UTF-16 unit each.
  for (char ch : cp437) out += static_cast<char16_t>(kCp437ToUnicode[static_cast<std::uint8_t>(ch)]);
  return out;
}

std::string utf16_to_cp437(std::u16string_view utf16, bool* exact) {
  std::string out;
  out.reserve(utf16.size());
  bool all = true;
  for (char16_t unit : utf16) {
    // Both halves of a surrogate pair are refused, so a character beyond the Basic Multilingual
    // Plane vanishes whole and clears exact.
    const int b = (unit >= 0xD800 && unit <= 0xDFFF) ? -1 : unicode_to_cp437(unit);
    if (b < 0) {
      all = false;
      continue;
    }
    out += static_cast<char>(b);
  }
  // Written on success too, so the caller need not set it first; empty input counts as exact.
  if (exact != nullptr) *exact = all;
  return out;
}

}  // namespace console
