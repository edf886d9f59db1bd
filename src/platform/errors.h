// The program's numbers for failures of platform operations.
#pragma once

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

// The program's number for an errno value; never 53 or 58 unless it means exactly that.
int error_number(int errno_value);

}  // namespace platform
