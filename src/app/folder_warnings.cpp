// The folder warnings.
#include "app/folder_warnings.h"

namespace app {

namespace {
// Draws the two folder warnings under one shared heading and sets the flags for the conditions
// they describe. SET_FOLDER_FLAGS works from FILE_COUNT alone, so the count must be current before
// the call.
constexpr std::string_view kHeading = "          ATTENZIONE !!          ";
}

void FOLDER_FULL_WARNING(Program& p) {
  HEA(p, 15, kHeading);
  console::Screen& s = p.screen();
  s.locate(17, 1);
  s.show_cursor(false);
  s.color(14, 0);
  s.print_line("La cartella contiene attualmente 90 files di anagrammi");
  s.print_line("(massimo numero consentito). E' necessario cancellarne");
  s.print_line("qualcuno, o spostarlo in altra cartella, per poter salvare ");
  s.print_line("nuovi files !!!");
}

void NO_FILES_WARNING(Program& p) {
  HEA(p, 15, kHeading);
  console::Screen& s = p.screen();
  s.locate(17, 1);
  s.show_cursor(false);
  s.color(14, 0);
  s.print_line("La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

// Both flags are rewritten on each call, so an old one does not linger: a count of 0 gives 1 and
// 0, 1 gives 0 and 0, 90 gives 0 and 1.
void SET_FOLDER_FLAGS(State& st) {
  st.NO_FILES = (st.FILE_COUNT == 0) ? 1 : 0;
  st.FOLDER_FULL = (st.FILE_COUNT == 90) ? 1 : 0;
}

}  // namespace app
