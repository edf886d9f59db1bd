// The terminal console: the program on a real terminal, in raw mode, with no curses.
#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// Runs body with a console on the controlling terminal and returns its exit code. The terminal
// is restored on every way out: a normal return, ProgramEnded, an exception, CTRL+C, SIGTERM and
// SIGHUP. Returns 1 with a message on standard error when there is no terminal.
int run_in_terminal(const std::function<int(Console&)>& body);

}  // namespace console
