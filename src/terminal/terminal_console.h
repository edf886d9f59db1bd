// The program's own console: a real terminal in raw mode with no curses on POSIX
// (terminal_console.cpp), the console window's cell API on Windows (windows_console.cpp).
#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// Runs body with a console on the controlling terminal (or, without one, the terminal of standard
// input and output) and returns its exit code. The terminal is restored on every way out: a
// normal return, ProgramEnded, an exception, CTRL+C, SIGTERM and SIGHUP; and while CTRL+Z or
// SIGTSTP keeps the program stopped. Returns 1 with a message on standard error, having sent
// nothing to the terminal, when TERM is unset or dumb or there is no terminal.
// On Windows: a screen buffer of the program's own at 80 by 25 in the console window, put back on
// every way out (CTRL+C and CTRL+BREAK end with 130, a closed window with 129); 1 with a message
// when the process has no console.
int run_in_terminal(const std::function<int(Console&)>& body);

}  // namespace console
