// The working folder on POSIX: openat and renameat2 on the folder's descriptor, unnamed temporary
// files, flock on the folder and on each temporary file, UTF-8 names.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <mutex>
#include <set>
#include <utility>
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

// A temporary name no other program picks: 64 random bits; a copy kept while a file is written
// in place carries that file's name after them, so that it can be put back.
std::string temp_disk_name(std::string_view stands_for = {}) {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits = now * 0x9E3779B97F4A7C15ULL ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter++;
  }
  char text[32];
  std::snprintf(text, sizeof text, "~tmp-%016llx", static_cast<unsigned long long>(bits));
  if (stands_for.empty()) return text;
  return std::string(text) + "-" + std::string(stands_for);
}

// The temporary files this process has open. Where flock is only emulated by per-process locks
// (NFS), a process's own lock would not keep its own clean-up off its living files.
class LiveTemps {
 public:
  void add(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return;
    std::lock_guard lock(mutex_);
    files_.insert({st.st_dev, st.st_ino});
  }
  void remove(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return;
    std::lock_guard lock(mutex_);
    files_.erase({st.st_dev, st.st_ino});
  }
  bool holds(const struct stat& st) {
    std::lock_guard lock(mutex_);
    return files_.count({st.st_dev, st.st_ino}) != 0;
  }

 private:
  std::mutex mutex_;
  std::set<std::pair<dev_t, ino_t>> files_;
};

LiveTemps& live_temps() {
  static LiveTemps temps;
  return temps;
}

constexpr std::string_view kTempPrefix = "~tmp-";
constexpr std::size_t kTempTail = 16;

// The name a left-over copy stands for: what follows "~tmp-", 16 hex digits and "-".
std::string_view stood_for(std::string_view temp) {
  if (temp.size() <= kTempPrefix.size() + kTempTail + 1 || temp[kTempPrefix.size() + kTempTail] != '-') return {};
  return temp.substr(kTempPrefix.size() + kTempTail + 1);
}

// A lock no other program gets while this descriptor is open. A file system without locks says
// so, and counts as locked: nothing there can tell a live file from a left-over one.
bool lock_exclusively(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK && errno != EINTR;
}

// The errno of the failed write, or 0: bytes written at offset 0 and the file cut after them.
int overwrite(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Gives a new file the owner, group and mode of the one it replaces; false when the system
// refuses (only the superuser may give a file away).
bool keep_owner(int file, const struct stat& old) {
  struct stat mine {};
  if (::fstat(file, &mine) != 0) return false;
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(file, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  return ::fchmod(file, old.st_mode & 07777) == 0;
}

// The copy kept while a file is written in place ends in a seal: "~", its content's length in
// 16 hex digits, "-", the content's CRC-32 in 8 and a line end. A copy cut short (its program
// killed before it was whole) has no true seal, and is never put back over the file, which no
// write has touched yet.
constexpr std::size_t kSealSize = 1 + 16 + 1 + 8 + 1;

std::uint32_t crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::string seal_of(std::string_view content) {
  char seal[kSealSize + 1];
  std::snprintf(seal, sizeof seal, "~%016llx-%08x\n", static_cast<unsigned long long>(content.size()),
                static_cast<unsigned>(crc32(content)));
  return seal;
}

// The content of a whole copy; nothing when its seal is missing or does not match it.
std::optional<std::string_view> unsealed(std::string_view copy) {
  if (copy.size() < kSealSize) return std::nullopt;
  const std::string_view content = copy.substr(0, copy.size() - kSealSize);
  if (copy.substr(content.size()) != seal_of(content)) return std::nullopt;
  return content;
}

// Whether the user protected a file from writing: no write bit at all, which binds root too (the
// kernel would let root write anything), or none that lets this user write it.
bool write_protected(int dir, const std::string& disk_name, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(dir, disk_name.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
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
#ifdef RENAME_NOREPLACE
    if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return sync_folder();
    if (errno != EINVAL && errno != ENOSYS) return fail(errno, Doing::Change);
#endif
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
  live_temps().remove(fd);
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
  clean_up_if_due();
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
  clean_up_if_due();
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

namespace {

// A new named temporary file, locked and still under its name; -1 and errno otherwise.
int make_named_temp(int dir, std::string_view stands_for, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temp_disk_name(stands_for);
    const int fd =
        ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Between the creation and the lock another program's clean-up may have taken it for a
    // left-over and removed it: the file counts only when its name still leads to it.
    struct stat mine {}, there {};
    if (lock_exclusively(fd) && ::fstat(fd, &mine) == 0 &&
        ::fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && same_inode(mine, there)) {
      live_temps().add(fd);
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Gives target its old content again; false when it could not, so that the copy stays for
// another try. A name that has gone is made again (never over one made meanwhile); one that
// something other than a file took keeps what it is.
bool put_back(int dir, const std::string& target, std::string_view old) {
  struct stat there {};
  if (::fstatat(dir, target.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return false;
    std::string temp;
    const int out = make_named_temp(dir, {}, temp);
    if (out < 0) return false;
    const bool made = write_all(out, old) == 0 && ::fsync(out) == 0 && ::linkat(dir, temp.c_str(), dir, target.c_str(), 0) == 0;
    live_temps().remove(out);
    ::unlinkat(dir, temp.c_str(), 0);
    ::close(out);
    return made;
  }
  if (!S_ISREG(there.st_mode)) return true;
  const int out = ::openat(dir, target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  const bool written = out >= 0 && overwrite(out, old) == 0;
  if (out >= 0) ::close(out);
  return written;
}

}  // namespace

PendingFile Folder::create_temp() const {
  PendingFile pending;
  pending.folder_ = this;
  const int dir = native_->fd;
#ifdef O_TMPFILE
  if (temp_files_ == TempFiles::Unnamed) {
    // Without /proc an unnamed file could never be given a name: a named one is used instead,
    // as on a file system that has no unnamed files.
    const int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      char target[64];
      if (::readlink(proc_fd_path(fd).c_str(), target, sizeof target) > 0) {
        // Locked already, for the moment it gets a temporary name on its way into place.
        lock_exclusively(fd);
        live_temps().add(fd);
        pending.handle_ = fd;
        return pending;
      }
      ::close(fd);
    }
  }
#endif
  std::string name;
  const int fd = make_named_temp(dir, {}, name);
  if (fd < 0) {
    pending.status_ = errno == EEXIST ? failure(Cause::Other) : native_->fail(errno, Native::Doing::Stage);
    return pending;
  }
  pending.handle_ = fd;
  pending.disk_name_ = std::move(name);
  return pending;
}

Folder::LockTry Folder::try_lock() const {
  if (native_->fd < 0) return LockTry::Unsupported;
  if (::flock(native_->fd, LOCK_EX | LOCK_NB) == 0) return LockTry::Held;
  return errno == EWOULDBLOCK || errno == EINTR ? LockTry::Busy : LockTry::Unsupported;
}

void Folder::unlock() const { ::flock(native_->fd, LOCK_UN); }

bool Folder::holds_temporary_names() const {
  const std::vector<std::string> names = native_->disk_names();
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return is_temporary_name(n); });
}

void Folder::clean_stale() const {
  const int dir = native_->fd;
  bool changed = false;
  for (const std::string& name : native_->disk_names()) {
    // Only the names this program gives: a user's "~tmp-a.ana" copied in from elsewhere stays.
    if (!is_temporary_name(name)) continue;
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat mine {};
    // A program that lives holds its temporary file locked.
    if (live_temps().holds(st) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &mine) != 0 ||
        !same_inode(mine, st)) {
      ::close(fd);
      continue;
    }
    bool remove = true;
    if (const std::string_view target = stood_for(name); valid_disk_name(target)) {
      // The copy of a file that was being written in place when its program died: a whole one
      // gives the file its old content back. One cut short was being made before the file was
      // touched: it only goes.
      std::string copy;
      const bool read = read_up_to(fd, copy, kAppendLimit + kSealSize + 1) == 0 && copy.size() <= kAppendLimit + kSealSize;
      if (const std::optional<std::string_view> old = read ? unsealed(copy) : std::nullopt) {
        remove = put_back(dir, std::string(target), *old);
      }
    }
    if (remove) changed = ::unlinkat(dir, name.c_str(), 0) == 0 || changed;
    ::close(fd);
  }
  if (changed) native_->sync_folder();
}

Status Folder::prepare(PendingFile& pending) const {
  if (!pending.status_.ok()) return pending.status_;
  if (pending.folder_ != this || pending.handle_ < 0) return failure(Cause::Other);
  if (::fsync(static_cast<int>(pending.handle_)) != 0) return native_->fail(errno, Native::Doing::Stage);
  return {};
}

Status Folder::publish_new(PendingFile&& pending_in, std::string_view name, const UnderLock& under_lock) const {
  PendingFile pending(std::move(pending_in));  // used up, whatever happens: a failure removes it
  if (Status s = prepare(pending); !s.ok()) return s;
  const int dir = native_->fd;
  const std::string disk = to_disk(name);
  if (!valid_disk_name(disk) || is_kept_for_temporaries(name)) return failure(Cause::BadName);
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  if (native_->taken_in_any_case(name)) return failure(Cause::AlreadyExists);
  if (under_lock) {
    if (Status s = under_lock(); !s.ok()) return s;
  }
  moment(Moment::Checked);
  if (pending.disk_name_.empty()) {
    // linkat never replaces: a name made meanwhile gives EEXIST.
    const std::string source = proc_fd_path(static_cast<int>(pending.handle_));
    if (::linkat(AT_FDCWD, source.c_str(), dir, disk.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      return native_->fail(errno, Native::Doing::Stage);
    }
    return native_->sync_folder();
  }
#ifdef RENAME_NOREPLACE
  if (::renameat2(dir, pending.disk_name_.c_str(), dir, disk.c_str(), RENAME_NOREPLACE) == 0) {
    pending.disk_name_.clear();
    return native_->sync_folder();
  }
  if (errno != EINVAL && errno != ENOSYS) return native_->fail(errno, Native::Doing::Stage);
#endif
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
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  if (auto found = native_->resolve(name, match)) target = std::move(*found);
  struct stat old {};
  if (pending.folder_ == this && pending.handle_ >= 0 &&
      ::fstatat(dir, target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
    // A file the user protected stays as it is; one that was replaced keeps its owner and who
    // may read and write it, as far as the system lets the program give them.
    if (write_protected(dir, target, old)) return failure(Cause::PermissionDenied);
    keep_owner(static_cast<int>(pending.handle_), old);
  }
  if (Status s = prepare(pending); !s.ok()) return s;
  if (Status s = native_->give_name(static_cast<int>(pending.handle_), pending.disk_name_); !s.ok()) return s;
  moment(Moment::Checked);
  if (::renameat(dir, pending.disk_name_.c_str(), dir, target.c_str()) != 0) return native_->fail(errno, Native::Doing::Stage);
  pending.disk_name_.clear();
  return native_->sync_folder();
}

Status Folder::change_file(std::string_view name, Match match, const StillOurs& still_ours,
                           const std::function<std::string(std::string_view)>& change) const {
  const int dir = native_->fd;
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  // Under the lock from the reading to the publishing: no other program's change comes between.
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
  if (write_protected(dir, disk, st)) e = EACCES;
  if (e == 0) e = read_up_to(fd, old, kAppendLimit + 1);
  ::close(fd);
  if (e != 0) return native_->fail(e, Native::Doing::Look);
  if (old.size() > kAppendLimit) return failure(Cause::TooLarge);
  if (still_ours && !still_ours(old)) return failure(Cause::Changed);
  const std::string now = change(old);

  PendingFile pending = create_temp();
  const bool owner_kept = pending.status_.ok() && keep_owner(static_cast<int>(pending.handle_), st);
  if (!owner_kept && pending.status_.ok()) {
    // A new file would change hands: the file is written in place instead, after a synced copy
    // of its old content that a clean-up puts back should this program die meanwhile.
    pending = PendingFile();
    std::string copy_name;
    const int copy = make_named_temp(dir, disk, copy_name);
    if (copy < 0) return errno == EEXIST ? failure(Cause::Other) : native_->fail(errno, Native::Doing::Stage);
    PendingFile guard;  // removes the copy on every way out but a failed putting back
    guard.folder_ = this;
    guard.handle_ = copy;
    guard.disk_name_ = copy_name;
    moment(Moment::CopyMade);
    // Sealed once whole: only a sealed copy is ever put back.
    if (const int w = write_all(copy, old); w != 0) return native_->fail(w, Native::Doing::Stage);
    if (const int w = write_all(copy, seal_of(old)); w != 0) return native_->fail(w, Native::Doing::Stage);
    if (::fsync(copy) != 0) return native_->fail(errno, Native::Doing::Stage);
    if (Status s = native_->sync_folder(); !s.ok()) return s;
    const int out = ::openat(dir, disk.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (out < 0) return native_->fail(errno, Native::Doing::Change);
    struct stat there {};
    if (::fstat(out, &there) != 0 || !same_inode(there, st) || !S_ISREG(there.st_mode)) {
      ::close(out);
      return failure(Cause::Changed);
    }
    moment(Moment::Checked);
    int w = overwrite(out, now);
    if (w != 0 && overwrite(out, old) != 0) {
      // Neither content is whole: the copy stays for the next clean-up to put back.
      live_temps().remove(copy);
      ::close(guard.handle_);
      guard.handle_ = -1;
      guard.disk_name_.clear();
    }
    ::close(out);
    return w == 0 ? Status{} : native_->fail(w, Native::Doing::Change);
  }
  pending.write(now);
  if (Status s = prepare(pending); !s.ok()) return s;
  if (Status s = native_->give_name(static_cast<int>(pending.handle_), pending.disk_name_); !s.ok()) return s;
  moment(Moment::Checked);
  if (::renameat(dir, pending.disk_name_.c_str(), dir, disk.c_str()) != 0) return native_->fail(errno, Native::Doing::Stage);
  pending.disk_name_.clear();
  return native_->sync_folder();
}

Status Folder::erase(std::string_view name, Match match) const {
  if (!valid_disk_name(to_disk(name))) return failure(Cause::BadName);
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
  const auto disk = native_->resolve(name, match);
  if (!disk) return native_->fail(ENOENT, Native::Doing::Change);
  if (::unlinkat(native_->fd, disk->c_str(), 0) != 0) return native_->fail(errno, Native::Doing::Change);
  return native_->sync_folder();
}

Status Folder::rename(std::string_view from, Match match, std::string_view to) const {
  const int dir = native_->fd;
  const std::string to_disk_name = to_disk(to);
  if (!valid_disk_name(to_disk(from)) || !valid_disk_name(to_disk_name) || is_kept_for_temporaries(to)) {
    return failure(Cause::BadName);
  }
  Lock held;
  if (Status s = lock(held); !s.ok()) return s;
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
