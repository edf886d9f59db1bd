// The program's key codes: one byte for an ordinary key, 0 followed by the scan code for an extended key.
#pragma once

#include <string>
#include <string_view>

namespace console {

using namespace std::string_view_literals;

inline constexpr std::string_view KEY_ENTER = "\r"sv;
inline constexpr std::string_view KEY_ESC = "\x1b"sv;
inline constexpr std::string_view KEY_BACKSPACE = "\b"sv;
inline constexpr std::string_view KEY_CTRL_ENTER = "\n"sv;
inline constexpr std::string_view KEY_PREFIX = "\0"sv;

inline constexpr std::string_view KEY_LEFT = "\0K"sv;
inline constexpr std::string_view KEY_RIGHT = "\0M"sv;
inline constexpr std::string_view KEY_CTRL_LEFT = "\0s"sv;
inline constexpr std::string_view KEY_CTRL_RIGHT = "\0t"sv;
inline constexpr std::string_view KEY_DELETE = "\0S"sv;
inline constexpr std::string_view KEY_INSERT = "\0R"sv;
inline constexpr std::string_view KEY_HOME = "\0G"sv;
inline constexpr std::string_view KEY_END = "\0O"sv;
inline constexpr std::string_view KEY_DOWN = "\0P"sv;
inline constexpr std::string_view KEY_UP = "\0H"sv;
inline constexpr std::string_view KEY_F1 = "\0;"sv;
inline constexpr std::string_view KEY_PAGE_UP = "\0I"sv;
inline constexpr std::string_view KEY_PAGE_DOWN = "\0Q"sv;

// Other extended keys that terminals send; the program treats them as keys it does not know.
inline constexpr std::string_view KEY_F2 = "\0<"sv;
inline constexpr std::string_view KEY_F3 = "\0="sv;
inline constexpr std::string_view KEY_F4 = "\0>"sv;
inline constexpr std::string_view KEY_F5 = "\0?"sv;
inline constexpr std::string_view KEY_F6 = "\0@"sv;
inline constexpr std::string_view KEY_F7 = "\0A"sv;
inline constexpr std::string_view KEY_F8 = "\0B"sv;
inline constexpr std::string_view KEY_F9 = "\0C"sv;
inline constexpr std::string_view KEY_F10 = "\0D"sv;
inline constexpr std::string_view KEY_F11 = "\0\x85"sv;
inline constexpr std::string_view KEY_F12 = "\0\x86"sv;

inline bool is_extended(std::string_view key) { return !key.empty() && key[0] == '\0'; }

}  // namespace console
