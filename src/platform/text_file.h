// Reading a whole text file from any path without ever blocking, up to a cap (text_file_posix.cpp, text_file_windows.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class TextFileStatus {
  Ok,
  NotFound,        // no such file (or a folder on the way is missing)
  NotRegularFile,  // a folder, a FIFO, a device, a socket
  Unreadable,      // refused (permissions, a loop of links) or a read failed
};

struct TextFile {
  TextFileStatus status = TextFileStatus::NotFound;
  std::string bytes;  // the first bytes of the file, at most the cap; empty unless Ok
  bool cut = false;   // the file goes on past the cap
};

// Reads the regular file at path (links followed), at most cap bytes. The open never waits (a
// FIFO without a writer or a device answers at once) and anything but a regular file is refused
// before a byte is read.
TextFile read_text_file(const std::string& path, std::size_t cap);

// The folder that holds the running program's own file (not the working folder), in UTF-8 on
// Windows; empty when it cannot be told.
std::string program_folder();

}  // namespace platform
