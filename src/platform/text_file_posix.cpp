// The POSIX reading of a text file: open without blocking, refuse what is not a regular file.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

TextFileStatus open_failure(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return TextFileStatus::NotFound;
    case ENXIO:  // a socket, or a device with nothing behind it
    case ENODEV:
    case EISDIR:
      return TextFileStatus::NotRegularFile;
    default:
      return TextFileStatus::Unreadable;
  }
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TextFile read_text_file(const std::string& path, std::size_t cap) {
  TextFile out;
  // Looked at before it is opened: opening a FIFO, even without blocking, would let a writer
  // waiting on it go on and meet a reader that never reads.
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0) {
    out.status = open_failure(errno);
    return out;
  }
  if (!S_ISREG(seen.st_mode)) {
    out.status = TextFileStatus::NotRegularFile;
    return out;
  }
  // O_NONBLOCK so that a FIFO or a terminal device put in its place since cannot hold the open;
  // O_NOCTTY so that a terminal never becomes ours.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    out.status = open_failure(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    out.status = TextFileStatus::Unreadable;
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.status = TextFileStatus::NotRegularFile;
    return out;
  }
  // One byte past the cap tells a file that goes on from one that ends there. The size is only a
  // hint: files under /proc say 0 and a file may change while it is read.
  const std::size_t want = cap == SIZE_MAX ? cap : cap + 1;
  std::size_t size_hint = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096;
  std::string& bytes = out.bytes;
  bytes.resize(std::min(want, size_hint));
  std::size_t got = 0;
  while (got < want) {
    if (got == bytes.size()) bytes.resize(std::min(want, std::max<std::size_t>(bytes.size() * 2, 4096)));
    ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes = std::string();
      out.status = TextFileStatus::Unreadable;
      return out;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.cut = got > cap;
  bytes.resize(std::min(got, cap));
  out.status = TextFileStatus::Ok;
  return out;
}

std::string program_folder() {
  std::string link(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", link.data(), link.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return {};
  link.resize(static_cast<std::size_t>(n));
  std::size_t slash = link.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : link.substr(0, slash);
}

}  // namespace platform
