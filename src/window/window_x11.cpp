// Xlib's names (KeyPress, None, Status...) are macros: they stay in this file.
#include "window/window_x11.h"

#include <SDL.h>

#if RL_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace console {

int x11_connection(SDL_Window* window) {
#if RL_WINDOW_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display != nullptr) {
    return XConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace console
