// A small tmpfs of the test's own (full or read-only on demand) with the harness's folder inside it.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/harness.h"

namespace hardening_support {

// Moves the test process into a mount namespace of its own, once, with every mount private to
// it: a test killed midway leaves no mount behind in the machine's namespace. 0, or the errno.
inline int private_mount_namespace() {
  static const int result = [] {
    if (::unshare(CLONE_NEWNS) != 0) return errno;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
    return 0;
  }();
  return result;
}

// Mounts a tmpfs of 64 KiB in a fresh temporary folder, inside the test process's own mount
// namespace; unmounts and removes it at the end, whatever the test did. Where mounting is not
// allowed, error() says why.
class SmallTmpfs {
 public:
  SmallTmpfs() {
    if (const int e = private_mount_namespace(); e != 0) {
      error_ = std::string("unshare -m: ") + std::strerror(e);
      return;
    }
    std::string templ = (std::filesystem::temp_directory_path() / "rl-tmpfs-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) {
      error_ = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    path_ = templ;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      error_ = std::string("mount -t tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallTmpfs() {
    if (mounted_ && ::umount(path_.c_str()) != 0) ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) ::rmdir(path_.c_str());
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  // A harness whose temporary folder lies on this file system.
  std::unique_ptr<testing_support::Harness> harness() const {
    const char* old = std::getenv("TMPDIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TMPDIR", path_.c_str(), 1);
    auto h = std::make_unique<testing_support::Harness>();
    if (saved) ::setenv("TMPDIR", saved->c_str(), 1);
    else ::unsetenv("TMPDIR");
    return h;
  }

  // Writes a filler file beside the folders until no block is left; the bytes it holds.
  long long fill() const {
    const int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    static const char block[512] = {};
    long long total = 0;
    for (;;) {
      const ssize_t n = ::write(fd, block, sizeof block);
      if (n <= 0) break;
      total += n;
    }
    ::close(fd);
    return total;
  }
  void remove_filler() const { ::unlink((path_ + "/filler").c_str()); }

  // Makes the whole file system read-only: no write succeeds, even for root.
  bool make_read_only() const {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }
  bool make_writable() const {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, "size=64k") == 0;
  }

 private:
  std::string path_;
  std::string error_;
  bool mounted_ = false;
};

}  // namespace hardening_support
