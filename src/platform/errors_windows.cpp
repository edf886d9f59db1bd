// Windows' GetLastError() codes turned into the program's numbers.
#include "platform/errors.h"

#include <windows.h>

namespace platform {

namespace {
// Codes of winerror.h that MinGW's headers lack.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
}  // namespace

// Takes the code as an int, the signature shared with POSIX, and gives 75 for a code not listed.
int error_number(int e) {
  // GetLastError() returns a DWORD, so the cast restores the type its codes have.
  switch (static_cast<DWORD>(e)) {
    case ERROR_SUCCESS: return kOk;
    case ERROR_FILE_NOT_FOUND:
    // A missing folder on the path counts as a missing file, as ENOENT does on POSIX.
    case ERROR_PATH_NOT_FOUND: return kFileNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return kFileAlreadyExists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded: return kDiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    // Another program has the file open in a way that excludes this access, so it is reported as
    // 70.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kPermissionDenied;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
    case ERROR_IO_DEVICE: return kDeviceIoError;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyFiles;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return kBadFileName;
    default: return kPathFileAccessError;
  }
}

}  // namespace platform
