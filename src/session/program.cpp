// The count line shared by the phrase screen and the loaded-file screen.
#include "session/program.h"

#include "console/cp437.h"

namespace session {

using namespace console::literals;

void print_count_line(Program& p, int letters) {
  console::Screen& s = p.screen();
  s.color(console::colors::kLabel);
  s.print("La frase da anagrammare (");
  s.color(console::colors::kText);
  s.print_number(letters);
  s.color(console::colors::kLabel);
  s.print_line("lettere) è:"_cp);
}

}  // namespace session
