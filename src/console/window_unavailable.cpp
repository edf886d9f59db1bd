// The window console of a build made without SDL2: it says how to get the window.
#include <cstdio>

#include "console/window_console.h"

namespace console {

int run_in_window(const std::function<int(Console&)>& /*body*/) {
  std::fputs(
      "rotaletterino: this build has no window: it was made without SDL2 and SDL2_ttf (or with RL_WINDOW=OFF).\n"
      "Install them (Debian: sudo apt-get install libsdl2-dev libsdl2-ttf-dev fonts-pc) and build again.\n",
      stderr);
  return 2;
}

}  // namespace console
