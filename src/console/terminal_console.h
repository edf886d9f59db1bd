// The terminal console: the program on a real terminal, in raw mode, with no curses.
#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// Runs body with a console on the controlling terminal (or, without one, the terminal of standard
// input and output) and returns its exit code. The terminal is restored on every way out: a
// normal return, ProgramEnded, an exception, CTRL+C, SIGTERM and SIGHUP; and while CTRL+Z or
// SIGTSTP keeps the program stopped. Returns 1 with a message on standard error, having sent
// nothing to the terminal, when TERM is unset or dumb or there is no terminal.
int run_in_terminal(const std::function<int(Console&)>& body);

}  // namespace console
