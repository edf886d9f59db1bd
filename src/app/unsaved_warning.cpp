// The unsaved-work warning: ENTER saves the phrase or the list now, ESC goes on without.
#include "app/app.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "files/files.h"
#include "help/help.h"

namespace app {

using namespace console::literals;

// Draws the warning on each turn of the outer loop and waits for keys in the inner one, so a key
// with no use here leaves the screen as it stands. ENTER returns once the save call does, whatever
// came of it, and the caller is not told which key was chosen.
void UNSAVED_WARNING(Program& p) {
  State& st = p.st;
  console::Screen& s = p.screen();
  for (;;) {
    CSC(p, 1);
    HEA(p, 1, "            ATTENZIONE !!          ");
    s.color(14, 0);
    s.newline();
    s.newline();
    if (st.UNSAVED_KIND == 1) {
      // The È takes two bytes in UTF-8 but one in code page 437, hence _cp; plain ASCII lines need
      // no conversion.
      s.print_line("Ricorda che questa lista NON è stata salvata"_cp);
    } else {
      s.print_line("Ricorda che questa frase NON è stata salvata"_cp);
    }
    s.print_line("in un file ! Premi [INVIO] per salvarla adesso,");
    s.print_line("oppure premi [ESC] per NON salvarla e proseguire");
    for (;;) {
      KEY_WAIT(p);
      if (st.LAST_KEY == console::KeyName::Enter) {
        files::SAVE_UNSAVED_WORK(p);
        return;
      }
      if (st.LAST_KEY == console::KeyName::Escape) return;
      if (st.F1_PRESSED) {
        help::HELP(p.con, 12);
        // Leaves only the key loop, so the outer loop draws the warning afresh after the help.
        break;
      }
    }
  }
}

}  // namespace app
