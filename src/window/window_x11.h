// What the window needs from X11 itself, beyond what SDL offers.
#pragma once

struct SDL_Window;

namespace console {

// The descriptor of the window's connection to its X server, to wait on; -1 when the window is
// not on X11 (Wayland, the offscreen driver of the tests) or the build has no Xlib.
int x11_connection(SDL_Window* window);

}  // namespace console
