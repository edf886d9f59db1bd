// The run-time error trap: one place for every failing platform operation.
#pragma once

#include "app/program.h"

namespace app {

// Reports a failure. 53 and 58 are shown on row 1 with a key wait, and the caller goes on; it
// finds the number in LAST_ERROR. Any other number is printed as "ERRORE n." and ends the program
// (it does not return), unless keep_running is set: then it is shown on row 1 as a message, with
// a key wait, and the caller abandons its operation.
void ERROR_TRAP(Program& p, int number, bool keep_running = false);

}  // namespace app
