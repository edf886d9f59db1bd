// The error trap.
#include "app/error_trap.h"

#include <string>

namespace app {

// Stores the failure number before showing anything, so a caller that gets control back can read
// it in LAST_ERROR, then either waits for a key and returns or ends the program with status 1.
void ERROR_TRAP(Program& p, int number, bool keep_running) {
  p.st.LAST_ERROR = number;
  if (number == 53) {
    CLE(p, 1, 1, 1);
    HEA(p, 1, "File non trovato !! Premi un tasto");
    KEY_WAIT(p);
    return;
  }
  if (number == 58) {
    CLE(p, 1, 1, 1);
    CLE(p, 15, 1, 1);
    HEA(p, 1, "Questo file ESISTE GIA' !! Premi un tasto");
    KEY_WAIT(p);
    return;
  }
  const std::string text = "ERRORE n." + console::Screen::number_cells(number) + " !!";
  if (keep_running) {
    CLE(p, 1, 1, 1);
    HEA(p, 1, text);
    KEY_WAIT(p);
    return;
  }
  p.screen().print_line(text);
  p.con.end_program(1);
}

}  // namespace app
