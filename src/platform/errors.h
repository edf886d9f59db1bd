// The program's numbers for failures of platform operations, with the cause the screens put in words.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 53;      // the only failure reported as 53
inline constexpr int kFileAlreadyExists = 58; // the only failure reported as 58
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;

// Why an operation failed, in terms the user can act on.
enum class Cause {
  None,
  NotFound,          // 53: no such name in the working folder
  AlreadyExists,     // 58: the name is taken, in some letter case
  DiskFull,          // 61
  ReadOnlyFolder,    // 70: the folder (or its file system) takes no new names
  PermissionDenied,  // 70: the file itself is protected
  NotRegularFile,    // 75: a folder, FIFO, device or socket where a file was expected
  Link,              // 75: a symbolic link, which the program never follows
  BrokenLink,        // 75: a symbolic link that leads nowhere or round in a circle
  FolderGone,        // 75: the working folder was deleted while the program ran
  TooLarge,          // 75: far larger than any file the program writes
  BadName,           // 64
  TooManyFiles,      // 67: no file descriptor left
  Changed,           // 75: the file is no longer the one the program's list was read from
  FolderBusy,        // 70: another program held the folder's lock too long
  FolderFull,        // 67: the folder already holds as many anagram files as it may
  DeviceIo,          // 57
  Other,             // 75
};

// The outcome of an operation: the program's number (0 when it worked) and its cause.
struct Status {
  int number = kOk;
  Cause cause = Cause::None;

  bool ok() const { return number == kOk; }
  friend bool operator==(const Status&, const Status&) = default;
};

// The failure for a cause, with the program's number for it.
Status failure(Cause cause);

// A few words of Italian for the cause, in code page 437, short enough for a message line.
std::string_view cause_text(Cause cause);

// The program's number for a system error: an errno value on POSIX, a GetLastError() code on
// Windows; never 53 or 58 unless it means exactly that.
int error_number(int system_error);

}  // namespace platform
