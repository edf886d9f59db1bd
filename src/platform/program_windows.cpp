// The window program on Windows: there is none, as the console window is the program's own.
#include "platform/program.h"

#include <cstdio>

namespace platform {

int start_window_program(char**, bool) {
  std::fputs(
      "rotaletterino: this build has no window: on Windows the program runs in the console window\n"
      "it is started from (--window is for the Linux build).\n",
      stderr);
  std::fflush(stderr);
  return 2;
}

}  // namespace platform
