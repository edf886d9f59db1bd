// Conversions between code page 437 and UTF-8.
#include "console/cp437.h"

namespace console {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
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
  static const Utf8Table t;
  return t;
}
}  // namespace

std::string_view cp437_utf8(std::uint8_t byte) { return table().forms[byte]; }

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = detail::decode_utf8(utf8.data(), utf8.size(), i);
    int b = unicode_to_cp437(c);
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) out += cp437_utf8(static_cast<std::uint8_t>(ch));
  return out;
}

}  // namespace console
