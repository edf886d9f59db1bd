// The Windows reading of a text file: refuse what is not a file on disk before reading a byte.
#include "platform/text_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/system_path_windows.h"

namespace platform {

namespace {

TextFileStatus open_failure(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return TextFileStatus::NotFound;
    default:
      return TextFileStatus::Unreadable;
  }
}

}  // namespace

TextFile read_text_file(const std::string& path, std::size_t cap) {
  TextFile out;
  const std::wstring wide = system_path(path);
  // A folder cannot be opened as a file at all: it is told by its attributes.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    out.status = TextFileStatus::NotRegularFile;
    return out;
  }
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    out.status = open_failure(GetLastError());
    return out;
  }
  // A console, a pipe or a serial port (CON, \\.\pipe\..., COM1) would wait for input: only a
  // file on disk is read.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    out.status = TextFileStatus::NotRegularFile;
    return out;
  }
  LARGE_INTEGER size{};
  const std::size_t want = cap == SIZE_MAX ? cap : cap + 1;
  const std::size_t size_hint =
      GetFileSizeEx(file, &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) + 1 : 4096;
  std::string& bytes = out.bytes;
  bytes.resize(std::min(want, size_hint));
  std::size_t got = 0;
  while (got < want) {
    if (got == bytes.size()) bytes.resize(std::min(want, std::max<std::size_t>(bytes.size() * 2, 4096)));
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 24));
    if (!ReadFile(file, bytes.data() + got, chunk, &n, nullptr)) {
      CloseHandle(file);
      bytes = std::string();
      out.status = TextFileStatus::Unreadable;
      return out;
    }
    if (n == 0) break;
    got += n;
  }
  CloseHandle(file);
  out.cut = got > cap;
  bytes.resize(std::min(got, cap));
  out.status = TextFileStatus::Ok;
  return out;
}

std::string program_folder() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (n == 0) return {};
    if (n < self.size()) {
      self.resize(n);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::size_t slash = self.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return utf8_path(std::wstring_view(self).substr(0, slash));
}

}  // namespace platform
