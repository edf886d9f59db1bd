// POSIX errno values turned into the program's numbers.
#include "platform/errors.h"

#include <cerrno>

namespace platform {

// Groups errno values by the number they share; one not listed, such as ELOOP or ENOTDIR, gives
// 75.
int error_number(int e) {
  switch (e) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case EEXIST: return kFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    // EFBIG means a file size limit was hit, and counts as a full disk.
    case EFBIG: return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return kPermissionDenied;
    case EIO: return kDeviceIoError;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENAMETOOLONG:
    case EILSEQ: return kBadFileName;
    default: return kPathFileAccessError;
  }
}

}  // namespace platform
