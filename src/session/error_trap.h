// The error trap: how a failing file operation is told to the user.
#pragma once

#include "session/program.h"
#include "platform/errors.h"

namespace session {

// Shows a failure on row 1 and waits for a key; the caller then abandons its operation.
// 53 "File non trovato", 58 "Questo file ESISTE GIA'", any other "ERRORE n. <n> !!" with its
// cause in a few words.
void report_failure(Program& p, const platform::Status& failure);

// Prints "ERRORE n. <n> !!" where the cursor stands and ends the program with exit code 1.
[[noreturn]] void end_with_error(Program& p, int number);

}  // namespace session
