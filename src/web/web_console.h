// The page's console: the program on a canvas in the browser, its keys from the page's key events.
#pragma once

#include <functional>

#include "console/console.h"

namespace web {

// The page's run_on_console (console/console.h) runs body with a console on the page's canvas and
// returns its exit code; the page is told when the program has ended. The font must have been
// handed over by the page first (web/page.js): without it, returns 1 with a message.

// Hands the program work the page asks for between two keys (an upload into the folder): the key
// wait runs it on the program's own stack, where a write may wait for the browser's storage, which
// a call straight from the page cannot while the program waits. False when no program runs.
bool post_to_program(std::function<void()> task);

// Files came into the folder from the page (an upload, run by post_to_program): the screen shown
// now is drawn again where it shows what the folder holds.
void folder_changed();

}  // namespace web
