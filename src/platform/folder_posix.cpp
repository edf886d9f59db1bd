// The working folder on POSIX: openat and renameat2 on the folder's descriptor, unnamed temporary files, UTF-8 names.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "console/cp437.h"
#include "platform/posix_emscripten.h"

namespace platform {

namespace {

std::string to_disk(std::string_view cp437_name) {
  return console::cp437_to_utf8(cp437_name);
}
std::string from_disk(std::string_view utf8_name) {
  return console::utf8_to_cp437(utf8_name);
}

bool ends_with_ana(std::string_view name) {
  if (name.size() < 4) return false;
  return fold_case(name.substr(name.size() - 4)) == ".ana";
}

// One name inside the folder: a '/' would lead out of it.
bool valid_disk_name(std::string_view disk) {
  return !disk.empty() && disk != "." && disk != ".." && disk.find('/') == std::string_view::npos;
}

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The errno of the failed write, or 0.
int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// The errno of the failed read, or 0; stops at limit bytes.
int read_up_to(int fd, std::string& bytes, std::size_t limit) {
  char buf[65536];
  while (bytes.size() < limit) {
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return 0;
}

// A temporary name no other program picks: 64 random bits.
std::string temp_disk_name() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits = now * 0x9E3779B97F4A7C15ULL ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter++;
  }
  char text[32];
  std::snprintf(text, sizeof text, "~tmp-%016llx", static_cast<unsigned long long>(bits));
  return text;
}

// The magic link through which an unnamed file is given a name without any privilege.
std::string proc_fd_path(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

// --- The folder's own half. ---

struct Folder::Native {
  enum class Doing { Look, Change, Stage };

  int fd = -1;

  bool gone() const {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0;
  }

  Status fail(int e, Doing doing) const {
    // A deleted folder makes every name "not found": say what really happened.
    if (gone()) return failure(Cause::FolderGone);
    switch (e) {
      case ENOENT:
        // Only a name the user asked for is "not found"; a vanished temporary file is not that.
        return failure(doing == Doing::Stage ? Cause::Other : Cause::NotFound);
      case EEXIST: return failure(Cause::AlreadyExists);
      case ENOSPC:
      case EDQUOT:
      case EFBIG: return failure(Cause::DiskFull);
      case EROFS: return failure(Cause::ReadOnlyFolder);
      case EACCES:
      case EPERM:
        if (doing == Doing::Look) return failure(Cause::PermissionDenied);
        return failure(::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? Cause::PermissionDenied
                                                                          : Cause::ReadOnlyFolder);
      case ETXTBSY: return failure(Cause::PermissionDenied);
      case EIO: return failure(Cause::DeviceIo);
      case EMFILE:
      case ENFILE: return failure(Cause::TooManyFiles);
      case ENAMETOOLONG:
      case EILSEQ: return failure(Cause::BadName);
      case EISDIR:
      case ENXIO:
      case ENODEV: return failure(Cause::NotRegularFile);
      case ELOOP: return failure(Cause::BrokenLink);
      default: return failure(Cause::Other);
    }
  }

  Status sync_folder() const {
    if (::fsync(fd) != 0 && errno != EINVAL) return fail(errno, Doing::Stage);
    return {};
  }

  std::vector<std::string> disk_names() const {
    std::vector<std::string> out;
    const int dup_fd = ::dup(fd);
    if (dup_fd < 0) return out;
    DIR* dir = ::fdopendir(dup_fd);
    if (!dir) {
      ::close(dup_fd);
      return out;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
      const std::string_view name = e->d_name;
      if (name != "." && name != "..") out.emplace_back(name);
    }
    ::closedir(dir);
    return out;
  }

  std::optional<std::string> find(std::string_view name) const {
    // The exact name first: it is the common case and needs no scan.
    struct stat st {};
    if (::fstatat(fd, to_disk(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return std::string(name);
    const std::string wanted = fold_case(name);
    for (const std::string& disk : disk_names()) {
      const std::string cp = from_disk(disk);
      if (to_disk(cp) == disk && fold_case(cp) == wanted) return cp;  // names with a code page 437 form only
    }
    return std::nullopt;
  }

  std::optional<std::string> resolve(std::string_view name, Match match) const {
    const std::string disk = to_disk(name);
    struct stat st {};
    const bool exact = ::fstatat(fd, disk.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (match == Match::Exact) return exact ? std::optional(disk) : std::nullopt;
    if (exact && S_ISREG(st.st_mode)) return disk;
    // Another spelling that is a regular file wins over an exact name that is not one.
    const std::string wanted = fold_case(name);
    std::vector<std::string> spellings;
    for (std::string& other : disk_names()) {
      const std::string cp = from_disk(other);
      if (other != disk && to_disk(cp) == other && fold_case(cp) == wanted) spellings.push_back(std::move(other));
    }
    std::sort(spellings.begin(), spellings.end());
    for (const std::string& other : spellings) {
      if (::fstatat(fd, other.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) return other;
    }
    if (exact) return disk;
    if (!spellings.empty()) return spellings.front();
    return std::nullopt;
  }

  bool taken_in_any_case(std::string_view name) const { return find(name).has_value(); }

  Status link_failure(const std::string& disk_name) const {
    struct stat st {};
    return failure(::fstatat(fd, disk_name.c_str(), &st, 0) == 0 ? Cause::Link : Cause::BrokenLink);
  }

  Status open_regular(std::string_view name, Match match, int& file, std::string& disk_name, struct stat& st) const {
    file = -1;
    if (!valid_disk_name(to_disk(name))) return failure(Cause::BadName);
    auto found = resolve(name, match);
    if (!found) return fail(ENOENT, Doing::Look);
    disk_name = std::move(*found);
    // Looked at before opening, so that a device is never opened at all.
    if (::fstatat(fd, disk_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno, Doing::Look);
    if (S_ISLNK(st.st_mode)) return link_failure(disk_name);
    if (!S_ISREG(st.st_mode)) return failure(Cause::NotRegularFile);
    // O_NONBLOCK: whatever took the name meanwhile (a FIFO, a leased file) cannot hold the program.
    file = ::openat(fd, disk_name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return errno == ELOOP ? link_failure(disk_name) : fail(errno, Doing::Look);
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
      const Status s = S_ISREG(st.st_mode) ? fail(errno, Doing::Look) : failure(Cause::NotRegularFile);
      ::close(file);
      file = -1;
      return s;
    }
    return {};
  }

  // Gives an unnamed pending file (file) a temporary name of its own in the folder.
  Status give_name(int file, std::string& disk_name) const {
    if (!disk_name.empty()) return {};
    const std::string source = proc_fd_path(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = temp_disk_name();
      if (::linkat(AT_FDCWD, source.c_str(), fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        disk_name = std::move(name);
        return {};
      }
      if (errno != EEXIST) return fail(errno, Doing::Stage);
    }
    return failure(Cause::Other);
  }

  Status move_no_replace(const std::string& from, const std::string& to) const {
    if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return sync_folder();
    if (errno != EINVAL && errno != ENOSYS) return fail(errno, Doing::Change);
    // A file system without RENAME_NOREPLACE: a hard link cannot replace either.
    if (::linkat(fd, from.c_str(), fd, to.c_str(), 0) != 0) return fail(errno, Doing::Change);
    ::unlinkat(fd, from.c_str(), 0);
    return sync_folder();
  }
};

// --- The pending file. ---

void PendingFile::discard() {
  if (handle_ < 0) return;
  const int fd = static_cast<int>(handle_);
  if (!disk_name_.empty() && folder_ != nullptr) {
    // Only while the name still leads to this very file: whatever else took it is not ours.
    const int dir = folder_->native_->fd;
    struct stat mine {}, there {};
    if (::fstat(fd, &mine) == 0 && ::fstatat(dir, disk_name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        same_inode(mine, there)) {
      ::unlinkat(dir, disk_name_.c_str(), 0);
    }
  }
  ::close(fd);
  handle_ = -1;
  disk_name_.clear();
}

Status PendingFile::write(std::string_view bytes) {
  if (!status_.ok()) return status_;
  if (handle_ < 0 || folder_ == nullptr) return status_ = failure(Cause::Other);
  if (const int e = write_all(static_cast<int>(handle_), bytes)) status_ = folder_->native_->fail(e, Folder::Native::Doing::Stage);
  return status_;
}

// --- The folder. ---

Folder::Folder(const std::string& path, TempFiles temp_files)
    : native_(std::make_unique<Native>()), temp_files_(temp_files) {
  native_->fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (native_->fd < 0) open_error_ = error_number(errno);
}

Folder::~Folder() {
  if (native_->fd >= 0) ::close(native_->fd);
}

bool Folder::is_open() const { return native_->fd >= 0; }

Status Folder::check() const {
  if (native_->fd < 0) return native_->fail(EBADF, Native::Doing::Look);
  return native_->gone() ? failure(Cause::FolderGone) : Status{};
}

std::vector<Folder::Entry> Folder::anagram_files() const {
  std::vector<Entry> out;
  for (const std::string& disk : native_->disk_names()) {
    const std::string name = from_disk(disk);
    if (!ends_with_ana(name)) continue;
    struct stat st {};
    if (::fstatat(native_->fd, disk.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back(Entry{name, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                        static_cast<std::int64_t>(st.st_size), to_disk(name) == disk});
  }
  return out;
}

std::optional<std::string> Folder::find(std::string_view name) const { return native_->find(name); }

Status Folder::read(std::string_view name, Match match, std::string& bytes, std::size_t limit) const {
  bytes.clear();
  int fd = -1;
  std::string disk;
  struct stat st {};
  if (Status s = native_->open_regular(name, match, fd, disk, st); !s.ok()) return s;
  const int e = read_up_to(fd, bytes, limit);
  ::close(fd);
  if (e != 0) {
    bytes.clear();
    return native_->fail(e, Native::Doing::Look);
  }
  return {};
}

PendingFile Folder::create_temp() const {
  PendingFile pending;
  pending.folder_ = this;
  const int dir = native_->fd;
  if (temp_files_ == TempFiles::Unnamed) {
    // Without /proc an unnamed file could never be given a name: a named one is used instead,
    // as on a file system that has no unnamed files.
    const int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      char target[64];
      if (::readlink(proc_fd_path(fd).c_str(), target, sizeof target) > 0) {
        pending.handle_ = fd;
        return pending;
      }
      ::close(fd);
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temp_disk_name();
    const int fd =
        ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      pending.handle_ = fd;
      pending.disk_name_ = std::move(name);
      return pending;
    }
    if (errno != EEXIST) {
      pending.status_ = native_->fail(errno, Native::Doing::Stage);
      return pending;
    }
  }
  pending.status_ = failure(Cause::Other);
  return pending;
}

Status Folder::prepare(PendingFile& pending) const {
  if (!pending.status_.ok()) return pending.status_;
  if (pending.folder_ != this || pending.handle_ < 0) return failure(Cause::Other);
  if (::fsync(static_cast<int>(pending.handle_)) != 0) return native_->fail(errno, Native::Doing::Stage);
  return {};
}

Status Folder::publish_new(PendingFile&& pending_in, std::string_view name) const {
  PendingFile pending(std::move(pending_in));  // used up, whatever happens: a failure removes it
  if (Status s = prepare(pending); !s.ok()) return s;
  const int dir = native_->fd;
  const std::string disk = to_disk(name);
  if (!valid_disk_name(disk)) return failure(Cause::BadName);
  if (native_->taken_in_any_case(name)) return failure(Cause::AlreadyExists);
  if (pending.disk_name_.empty()) {
    // linkat never replaces: a name made meanwhile gives EEXIST.
    const std::string source = proc_fd_path(static_cast<int>(pending.handle_));
    if (::linkat(AT_FDCWD, source.c_str(), dir, disk.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      return native_->fail(errno, Native::Doing::Stage);
    }
    return native_->sync_folder();
  }
  if (::renameat2(dir, pending.disk_name_.c_str(), dir, disk.c_str(), RENAME_NOREPLACE) == 0) {
    pending.disk_name_.clear();
    return native_->sync_folder();
  }
  if (errno != EINVAL && errno != ENOSYS) return native_->fail(errno, Native::Doing::Stage);
  // A file system without RENAME_NOREPLACE: the hard link is the step that cannot replace, and
  // the temporary name goes when the pending file does.
  if (::linkat(dir, pending.disk_name_.c_str(), dir, disk.c_str(), 0) != 0) return native_->fail(errno, Native::Doing::Stage);
  return native_->sync_folder();
}

Status Folder::publish_replacing(PendingFile&& pending_in, std::string_view name, Match match) const {
  PendingFile pending(std::move(pending_in));
  if (!pending.status_.ok()) return pending.status_;
  const int dir = native_->fd;
  std::string target = to_disk(name);
  if (!valid_disk_name(target)) return failure(Cause::BadName);
  if (auto found = native_->resolve(name, match)) target = std::move(*found);
  struct stat old {};
  if (pending.folder_ == this && pending.handle_ >= 0 &&
      ::fstatat(dir, target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
    // A rewritten file keeps who may read and write it.
    ::fchmod(static_cast<int>(pending.handle_), old.st_mode & 07777);
  }
  if (Status s = prepare(pending); !s.ok()) return s;
  if (Status s = native_->give_name(static_cast<int>(pending.handle_), pending.disk_name_); !s.ok()) return s;
  if (::renameat(dir, pending.disk_name_.c_str(), dir, target.c_str()) != 0) return native_->fail(errno, Native::Doing::Stage);
  pending.disk_name_.clear();
  return native_->sync_folder();
}

Status Folder::append(std::string_view name, Match match, std::string_view bytes) const {
  const int dir = native_->fd;
  // Read, then replace: another program that rewrites the file all the while would lose its
  // change, so the file must be the one read right up to the replacing, or it is read again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = -1;
    std::string disk;
    struct stat st {};
    if (Status s = native_->open_regular(name, match, fd, disk, st); !s.ok()) return s;
    std::string old;
    int e = 0;
    if (static_cast<std::uint64_t>(st.st_size) > kAppendLimit) {
      ::close(fd);
      return failure(Cause::TooLarge);
    }
    // The file's own permission decides, as for a write in place.
    if (::faccessat(dir, disk.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM)) e = errno;
    if (e == 0) e = read_up_to(fd, old, kAppendLimit + 1);
    ::close(fd);
    if (e != 0) return native_->fail(e, Native::Doing::Look);
    if (old.size() > kAppendLimit) return failure(Cause::TooLarge);

    PendingFile pending = create_temp();
    if (pending.status_.ok()) ::fchmod(static_cast<int>(pending.handle_), st.st_mode & 07777);
    pending.write(old);
    pending.write(bytes);
    if (Status s = prepare(pending); !s.ok()) return s;
    if (Status s = native_->give_name(static_cast<int>(pending.handle_), pending.disk_name_); !s.ok()) return s;
    struct stat now {};
    if (::fstatat(dir, disk.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return native_->fail(errno, Native::Doing::Change);
    if (!same_inode(now, st) || now.st_size != st.st_size || now.st_mtim.tv_sec != st.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
      continue;
    }
    if (::renameat(dir, pending.disk_name_.c_str(), dir, disk.c_str()) != 0) return native_->fail(errno, Native::Doing::Stage);
    pending.disk_name_.clear();
    return native_->sync_folder();
  }
  return failure(Cause::Other);
}

Status Folder::erase(std::string_view name, Match match) const {
  if (!valid_disk_name(to_disk(name))) return failure(Cause::BadName);
  const auto disk = native_->resolve(name, match);
  if (!disk) return native_->fail(ENOENT, Native::Doing::Change);
  if (::unlinkat(native_->fd, disk->c_str(), 0) != 0) return native_->fail(errno, Native::Doing::Change);
  return native_->sync_folder();
}

Status Folder::rename(std::string_view from, Match match, std::string_view to) const {
  const int dir = native_->fd;
  const std::string to_disk_name = to_disk(to);
  if (!valid_disk_name(to_disk(from)) || !valid_disk_name(to_disk_name)) return failure(Cause::BadName);
  const auto src = native_->resolve(from, match);
  if (!src) return native_->fail(ENOENT, Native::Doing::Change);
  if (*src == to_disk_name) return {};
  struct stat src_st {};
  if (::fstatat(dir, src->c_str(), &src_st, AT_SYMLINK_NOFOLLOW) != 0) return native_->fail(errno, Native::Doing::Change);
  // Every entry holding the new name in some case must be the file itself, taking a new spelling.
  const std::string wanted = fold_case(to);
  bool exact_taken = false;
  for (const std::string& other : native_->disk_names()) {
    const std::string cp = from_disk(other);
    if (other != to_disk_name && (to_disk(cp) != other || fold_case(cp) != wanted)) continue;
    if (other == *src) continue;
    struct stat st {};
    if (::fstatat(dir, other.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !same_inode(st, src_st)) {
      return failure(Cause::AlreadyExists);
    }
    exact_taken = exact_taken || other == to_disk_name;
  }
  if (!exact_taken) return native_->move_no_replace(*src, to_disk_name);
  // The new spelling is a second link of the file itself.
  if (::renameat(dir, src->c_str(), dir, to_disk_name.c_str()) != 0) return native_->fail(errno, Native::Doing::Change);
  return native_->sync_folder();
}

// POSIX file systems hold any name but "." and "..", which no base name of the program's can be.
bool is_reserved_name(std::string_view) { return false; }

}  // namespace platform
