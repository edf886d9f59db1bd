// Start-up, the program restart, RESTART_FROM_START with the start menu, and the farewell.
#include "app/app.h"
#include "app/folder_warnings.h"
#include "app/menu.h"
#include "console/cp437.h"
#include "help/help.h"

namespace app {

using namespace console::literals;

Step STARTUP(Program& p) {
  // The working folder is the folder the program was started from: p.folder was opened there.
  p.con.set_title("ROTALETTERINO V 1.4");
  // The console font is the terminal's own, chosen by the user: there is nothing to load.
  p.st.FILE_COUNT = p.folder.count_anagram_files();
  FILL_MENU_TEXTS(p.st);
  // The error trap needs no arming: every platform operation reports to ERROR_TRAP.
  p.rnd.seed(static_cast<std::uint64_t>(p.clock.seconds_since_midnight()));
  p.screen().clear_screen();
  p.st.CLEAR_WIDTH = 1;
  return Step::RestartFromStart;
}

Step PROGRAM_RESTART(Program& p) {
  p.screen().clear_screen();
  p.screen().reset();
  p.con.flush_keys();
  p.st = State{};
  return Step::Startup;
}

Step RESTART_FROM_START(Program& p) {
  State& st = p.st;
  console::Screen& s = p.screen();
  CSC(p, 1);
  st.LIST_COUNT = 0;
  st.LIST_STATE = 0;
  st.FILE_STATE = 0;
  s.color(31, 1);
  s.print_line("        R O T A L E T T E R I N O  V 1.4          ");
  SET_FOLDER_FLAGS(st);
  if (st.FOLDER_FULL) FOLDER_FULL_WARNING(p);

  st.MENU_CHOICE = 1;
  st.MENU_ROW = 7;
  SET_MENU(st, {1, 2, 3});
  if (st.NO_FILES) NO_FILES_WARNING(p);
  MENU_SELECT(p);
  if (st.F1_PRESSED) {
    help::HELP(p.con, 1);
    return Step::RestartFromStart;
  }
  switch (st.MENU_CHOICE) {
    case 1: return Step::PhraseEntry;
    case 2: return Step::LoadFile;
    default: return Step::Farewell;
  }
}

Step FAREWELL(Program& p) {
  console::Screen& s = p.screen();
  s.color(15, 0);
  s.clear_screen();
  s.color(31, 1);
  s.print_line("     Grazie da Zorbo per aver usato ROTALETTERINO !!     ");
  p.con.beep();
  p.con.end_program(0);
}

}  // namespace app
