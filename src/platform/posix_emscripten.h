// The few POSIX calls the folder uses that emscripten's C library lacks, made of the ones it has.
#pragma once

#if defined(__EMSCRIPTEN__)

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

// The folder in a page lives in the page's own memory, touched by this one thread of this one
// program: nothing can take a name between the look and the rename, so the look is as good as
// the kernel's flag.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

inline int renameat2(int old_dir, const char* old_name, int new_dir, const char* new_name, unsigned flags) {
  if (flags & RENAME_NOREPLACE) {
    struct stat st {};
    if (::fstatat(new_dir, new_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      errno = EEXIST;
      return -1;
    }
    if (errno != ENOENT) return -1;
  }
  return ::renameat(old_dir, old_name, new_dir, new_name);
}

// Emscripten declares getrandom (sys/random.h) but has only getentropy, which takes at most 256
// bytes at a time.
#include <sys/random.h>
inline ssize_t getrandom(void* buffer, std::size_t length, unsigned) {
  if (length > 256) length = 256;
  return ::getentropy(buffer, length) == 0 ? static_cast<ssize_t>(length) : -1;
}

#endif
