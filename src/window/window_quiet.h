// Standard error silenced while a library sets itself up, so that its own chatter never reaches the user.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace window {

// While it lives, what is written to standard error goes nowhere: the sound and display libraries
// SDL loads print their own complaints there (no sound card, no session folder), where the
// program says what matters itself. Held only while a library starts or opens a device, on the
// program's own thread.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace window
