// The folder warnings, shown at start and by the save and load prompts.
#include "session/folder_warnings.h"

#include <string>

namespace app {

namespace {

constexpr std::string_view kHeading = "          ATTENZIONE !!          ";

void warning_text(Program& p, console::RowWidth width) {
  show_message(p, 15, kHeading, width);
  console::Screen& s = p.screen();
  s.locate(17, 1);
  s.show_cursor(false);
  s.color(console::colors::kLabel);
}

}  // namespace

void show_folder_full_warning(Program& p, console::RowWidth width) {
  warning_text(p, width);
  console::Screen& s = p.screen();
  // 90 as a rule; more when files were copied in from outside.
  s.print_line("La cartella contiene attualmente " + std::to_string(p.session.folder.file_count) + " files di anagrammi");
  s.print_line("(massimo numero consentito). E' necessario cancellarne");
  s.print_line("qualcuno, o spostarlo in altra cartella, per poter salvare ");
  s.print_line("nuovi files !!!");
}

void show_no_files_warning(Program& p, console::RowWidth width) {
  warning_text(p, width);
  p.screen().print_line("La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

}  // namespace app
