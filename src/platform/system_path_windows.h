// Paths between the program's strings and the wide strings of the Windows API.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// A path the program was given (a folder, a file named by an environment variable) as Windows
// takes it: UTF-8 when it is valid UTF-8, else the ANSI code page, which getenv and argv use.
inline std::wstring system_path(std::string_view path) {
  if (path.empty()) return {};
  for (const UINT page : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
    const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int n = MultiByteToWideChar(page, flags, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (n <= 0) continue;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(page, flags, path.data(), static_cast<int>(path.size()), out.data(), n);
    return out;
  }
  return {};
}

// A wide path as UTF-8.
inline std::string utf8_path(std::wstring_view path) {
  if (path.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace platform
