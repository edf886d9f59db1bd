// File operations inside the working folder, with names compared without regard to case.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "console/cp437.h"
#include "platform/errors.h"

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

int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return error_number(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return kOk;
}

}  // namespace

std::string fold_case(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Folder::Folder(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) open_error_ = error_number(errno);
}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<Folder::Entry> Folder::anagram_files() const {
  std::vector<Entry> out;
  int dup_fd = ::dup(fd_);
  if (dup_fd < 0) return out;
  DIR* dir = ::fdopendir(dup_fd);
  if (!dir) {
    ::close(dup_fd);
    return out;
  }
  ::rewinddir(dir);
  while (dirent* e = ::readdir(dir)) {
    std::string name = from_disk(e->d_name);
    if (!ends_with_ana(name)) continue;
    struct stat st {};
    if (::fstatat(fd_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode)) continue;
    out.push_back(Entry{name, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                        static_cast<std::int64_t>(st.st_size), to_disk(name) == e->d_name});
  }
  ::closedir(dir);
  return out;
}

std::optional<std::string> Folder::find(std::string_view name) const {
  // The exact name first: it is the common case and needs no scan.
  struct stat st {};
  if (::fstatat(fd_, to_disk(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return std::string(name);
  const std::string wanted = fold_case(name);
  int dup_fd = ::dup(fd_);
  if (dup_fd < 0) return std::nullopt;
  DIR* dir = ::fdopendir(dup_fd);
  if (!dir) {
    ::close(dup_fd);
    return std::nullopt;
  }
  ::rewinddir(dir);
  std::optional<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    std::string disk = from_disk(e->d_name);
    if (to_disk(disk) != e->d_name) continue;  // a name with no code page 437 form
    if (fold_case(disk) == wanted) {
      found = disk;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

int Folder::write_file(std::string_view name, std::string_view bytes, bool sync) const {
  int fd = ::openat(fd_, to_disk(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return error_number(errno);
  int err = write_all(fd, bytes);
  if (!err && sync && ::fsync(fd) != 0) err = error_number(errno);
  if (::close(fd) != 0 && !err) err = error_number(errno);
  return err;
}

int Folder::read_file(std::string_view name, std::string& bytes, std::size_t limit) const {
  bytes.clear();
  auto on_disk = find(name);
  if (!on_disk) return kFileNotFound;
  int fd = ::openat(fd_, to_disk(*on_disk).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return error_number(errno);
  char buf[65536];
  while (bytes.size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = error_number(errno);
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return kOk;
}

int Folder::append_file(std::string_view name, std::string_view bytes) const {
  auto on_disk = find(name);
  if (!on_disk) return kFileNotFound;
  int fd = ::openat(fd_, to_disk(*on_disk).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return error_number(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = error_number(errno);
    ::close(fd);
    return err;
  }
  int err = write_all(fd, bytes);
  if (!err && ::fsync(fd) != 0) err = error_number(errno);
  if (err) {
    // A line written in part would leave a broken last line: cut the file back.
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
  }
  if (::close(fd) != 0 && !err) err = error_number(errno);
  return err;
}

int Folder::sync_folder() const {
  if (::fsync(fd_) != 0 && errno != EINVAL) return error_number(errno);
  return kOk;
}

int Folder::rename_new(std::string_view from, std::string_view to) const {
  if (find(to)) return kFileAlreadyExists;
  const std::string src = to_disk(from), dst = to_disk(to);
  // renameat2 with RENAME_NOREPLACE cannot replace a file that appeared meanwhile; where the
  // file system does not offer it, a hard link does the same.
  if (::renameat2(fd_, src.c_str(), fd_, dst.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return error_number(errno);
    if (::linkat(fd_, src.c_str(), fd_, dst.c_str(), 0) != 0) return error_number(errno);
    ::unlinkat(fd_, src.c_str(), 0);
  }
  return sync_folder();
}

int Folder::replace(std::string_view from, std::string_view to) const {
  std::string target(to);
  if (auto on_disk = find(to)) target = *on_disk;
  if (::renameat(fd_, to_disk(from).c_str(), fd_, to_disk(target).c_str()) != 0) return error_number(errno);
  return sync_folder();
}

int Folder::write_through(std::string_view temp, std::string_view name, std::string_view bytes,
                          bool replacing) const {
  int err = write_file(temp, bytes, true);
  if (err == kOk) err = replacing ? replace(temp, name) : rename_new(temp, name);
  if (err != kOk) remove_exact(temp);
  return err;
}

int Folder::remove(std::string_view name) const {
  auto on_disk = find(name);
  if (!on_disk) return kFileNotFound;
  if (::unlinkat(fd_, to_disk(*on_disk).c_str(), 0) != 0) return error_number(errno);
  return sync_folder();
}

int Folder::remove_exact(std::string_view name) const {
  if (::unlinkat(fd_, to_disk(name).c_str(), 0) != 0) return error_number(errno);
  return sync_folder();
}

bool Folder::same_file(std::string_view a, std::string_view b) const {
  struct stat sa {}, sb {};
  if (::fstatat(fd_, to_disk(a).c_str(), &sa, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (::fstatat(fd_, to_disk(b).c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int Folder::rename_existing(std::string_view from, std::string_view to) const {
  auto src = find(from);
  if (!src) return kFileNotFound;
  auto dst = find(to);
  // A name that differs only in case may still be another file: only the file itself may
  // take the new spelling.
  if (dst && !same_file(*src, *dst)) return kFileAlreadyExists;
  if (dst) {
    // Only the letter case changes: a plain rename of the same file.
    if (::renameat(fd_, to_disk(*src).c_str(), fd_, to_disk(to).c_str()) != 0) return error_number(errno);
    return sync_folder();
  }
  return rename_new(*src, to);
}

}  // namespace platform
