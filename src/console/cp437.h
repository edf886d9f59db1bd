// Code page 437: the program's own character set, its Unicode forms, and literals written in UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Unicode form of every code page 437 byte, as the IBM PC showed it (0x00 as a blank).
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The code page 437 byte for a Unicode character, or -1 when it has none.
// Control characters map to themselves, so that typed keys keep their codes.
constexpr int unicode_to_cp437(char32_t c) {
  if (c < 0x20) return static_cast<int>(c);
  if (c < 0x7F) return static_cast<int>(c);
  if (c == 0x7F) return 0x7F;
  for (int i = 0x80; i < 256; ++i) {
    if (kCp437ToUnicode[static_cast<std::size_t>(i)] == c) return i;
  }
  for (int i = 1; i < 0x20; ++i) {  // the pictures of the control codes
    if (kCp437ToUnicode[static_cast<std::size_t>(i)] == c) return i;
  }
  if (c == U'\u2302') return 0x7F;
  if (c == U'\u00A0') return 0xFF;
  return -1;
}

// Appends the UTF-8 form of a Unicode character.
void append_utf8(std::string& out, char32_t c);

// UTF-8 form of a code page 437 byte.
std::string_view cp437_utf8(std::uint8_t byte);

// Converts UTF-8 text to code page 437; characters with no code page 437 form are dropped.
std::string utf8_to_cp437(std::string_view utf8);

// Converts code page 437 text to UTF-8 (every byte shown as its character; 0 as a blank).
std::string cp437_to_utf8(std::string_view cp437);

// Converts code page 437 text to UTF-16, as file names are on Windows (0 as a blank).
std::u16string cp437_to_utf16(std::string_view cp437);

// Converts UTF-16 text to code page 437. A character with no code page 437 form (or a lone half
// of a surrogate pair) is dropped, and exact, when given, is set false.
std::string utf16_to_cp437(std::u16string_view utf16, bool* exact = nullptr);

namespace detail {
// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i (0xFFFD on a bad byte).
constexpr char32_t decode_utf8(const char* s, std::size_t n, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) { ++i; return b; }
  int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : 0;
  if (extra == 0 || i + static_cast<std::size_t>(extra) >= n + 1) { ++i; return 0xFFFD; }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + static_cast<std::size_t>(k) >= n) { i += static_cast<std::size_t>(k); return 0xFFFD; }
    c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}
}  // namespace detail

// The plain capital of every accented Latin letter of code page 437 (é, Ç, ñ, Ü: E, C, N, U), 0
// for every other byte. æ, Æ and ß are letters of their own, with no plain one.
inline constexpr std::array<char, 256> kPlainLetters = [] {
  // Each group: the accented forms, small and capital, then the plain letter, as UTF-8 text.
  constexpr std::string_view groups[] = {"àáâäåÄÅA", "çÇC", "èéêëÉE", "ìíîïI", "ñÑN", "òóôöÖO", "ùúûüÜU", "ÿY"};
  std::array<char, 256> t{};
  for (std::string_view group : groups) {
    std::size_t i = 0;
    while (i + 1 < group.size()) {
      const char32_t accented = detail::decode_utf8(group.data(), group.size(), i);
      for (std::size_t b = 0x80; b < 256; ++b) {
        if (kCp437ToUnicode[b] == accented) t[b] = group.back();
      }
    }
  }
  return t;
}();

constexpr char plain_letter(std::uint8_t byte) { return kPlainLetters[byte]; }

// A text written in UTF-8 in the source and held as code page 437 bytes, converted at compile time.
template <std::size_t N>
struct Cp437Literal {
  char data[N]{};
  std::size_t size = 0;
  consteval Cp437Literal(const char (&utf8)[N]) {
    std::size_t i = 0;
    while (i + 1 < N) {
      char32_t c = detail::decode_utf8(utf8, N - 1, i);
      int b = unicode_to_cp437(c);
      if (b < 0) throw "character without a code page 437 form";
      data[size++] = static_cast<char>(b);
    }
  }
  constexpr operator std::string_view() const { return {data, size}; }
  constexpr std::string_view view() const { return {data, size}; }
  std::string str() const { return std::string(data, size); }
};

inline namespace literals {
// "città"_cp is the code page 437 text of a UTF-8 literal, as a std::string_view.
template <Cp437Literal L>
consteval std::string_view operator""_cp() {
  return L.view();
}
}  // namespace literals

}  // namespace console
