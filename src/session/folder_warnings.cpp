// The folder warnings, shown at start and by the save and load prompts.
#include "session/folder_warnings.h"

#include <string>

#include "console/cp437.h"

namespace app {

using namespace console::literals;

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
  // A folder deleted under the program holds no file either, but saying so would send the user
  // to look for files where there is no folder at all.
  if (p.folder.check().cause == platform::Cause::FolderGone) {
    p.screen().print_line("La cartella di lavoro non esiste più (ERRORE n. 75) !"_cp);
    p.screen().print_line("Per salvare o caricare files, riavvia il programma in una cartella esistente.");
    return;
  }
  p.screen().print_line("La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

}  // namespace app
