// The terminal console on POSIX: a real terminal in raw mode with no curses (terminal_console.cpp),
// whose run_on_console (console/console.h) the terminal program is linked with. There it runs
// body with a console on the controlling terminal (or, without one, the terminal of standard
// input and output). The terminal is restored on every way out: a normal return, ProgramEnded, an
// exception, CTRL+C, SIGTERM and SIGHUP; and while CTRL+Z or SIGTSTP keeps the program stopped.
// Returns 1 with a message on standard error, having sent nothing to the terminal, when TERM is
// unset or dumb or there is no terminal.
#pragma once

#include "console/console.h"
