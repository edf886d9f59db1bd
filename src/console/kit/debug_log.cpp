// The debug log: a regular file named by RL_DEBUG_LOG, one line per event.
#include "console/kit/debug_log.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace console {

// Opens the log file, puts keys into readable words and appends lines to the log. A DebugLog owns
// the stream open_debug_log gives it and closes it when destroyed; a null stream turns write into
// a no-op, so callers need no check of their own.
std::FILE* open_debug_log() {
  const char* path = std::getenv("RL_DEBUG_LOG");
  if (path == nullptr || *path == '\0') return nullptr;
#ifdef _WIN32
  return std::fopen(path, "a");
#else
  // O_NONBLOCK: a FIFO is refused once open instead of holding the program in the open.
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The checks look at the open descriptor, not the path, so the file examined is the one written.
  // Setting the flags to O_APPEND alone also clears O_NONBLOCK, which only the open needed.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "a");
  // Once fdopen succeeds the stream owns fd and fclose will close it; on failure fd must be closed
  // here.
  if (f == nullptr) ::close(fd);
  return f;
#endif
}

std::string key_name(Key k) {
  // Indexed by KeyName's value, so the names must keep the enum's order. Character holds the empty
  // first place, and Other, past the end of the table, has to be handled before the lookup.
  static constexpr const char* kNames[] = {
      "",    "ENTER", "ESC", "BACKSPACE", "CTRL+ENTER", "UP",  "DOWN", "LEFT", "RIGHT", "CTRL+LEFT",
      "CTRL+RIGHT", "HOME", "END", "INS", "DEL", "PAGE UP", "PAGE DOWN", "F1", "F2", "F3", "F4", "F5",
      "F6",  "F7",    "F8",  "F9",        "F10",        "F11", "F12",
  };
  char buf[16];
  const auto b = static_cast<unsigned char>(k.ch);
  if (k.name == KeyName::Other) {
    std::snprintf(buf, sizeof buf, "0x00 0x%02X", b);
    return buf;
  }
  if (k.name != KeyName::Character) return kNames[static_cast<std::size_t>(k.name)];
  if (b >= 0x20 && b < 0x7F) std::snprintf(buf, sizeof buf, "'%c'", k.ch);
  else std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

DebugLog::~DebugLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void DebugLog::write(const std::string& line) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%s\n", line.c_str());
  std::fflush(file_);
}

}  // namespace console
