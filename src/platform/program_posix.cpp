// The window program on POSIX: rotaletterino-window beside this program's own file, started by execv.
#include "platform/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

// Swaps the last part of this program's own path for the window program's name; a successful execv
// never comes back, so the code after it handles failures only.
int start_window_program(char** argv, bool built) {
  char self[4096];
  // readlink adds no terminating zero, so the string is built from the count n.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path;
  if (n > 0) {
    path = std::string(self, static_cast<std::size_t>(n));
    // "/usr/bin/rotaletterino" is cut after its last slash, leaving "/usr/bin/".
    path = path.substr(0, path.rfind('/') + 1) + "rotaletterino-window";
    ::execv(path.c_str(), argv);
  }
  if (built) {
    // Saved first, since fprintf may change errno.
    const int why = errno;
    std::fprintf(stderr,
                 "rotaletterino: --window starts the window program %s, which cannot be run: %s.\n"
                 "It is installed beside rotaletterino; copy or install both together.\n",
                 path.empty() ? "rotaletterino-window" : path.c_str(), std::strerror(why));
    std::fflush(stderr);
    return 2;
  }
  std::fputs(
      "rotaletterino: this build has no window: SDL2 and SDL2_ttf were not found when it was built.\n"
      "Install them (Debian: sudo apt-get install libsdl2-dev libsdl2-ttf-dev fonts-pc) and build again.\n",
      stderr);
  std::fflush(stderr);
  return 2;
}

}  // namespace platform
