// The file-name prompt: the instructions, the special answers, and a name checked as typed.
#include "files/name_prompt.h"

#include "session/folder_warnings.h"
#include "console/cp437.h"
#include "anafile/listing.h"

namespace files {

using namespace console::literals;

std::string ask_file_name(app::Program& p, PromptMode mode) {
  const app::FolderStatus& folder = p.session.folder;
  p.session.folder.set_count(count_listable(p.folder));
  console::Screen& s = p.screen();
  app::clear_screen(p);
  s.color(31, 1);
  if (mode == PromptMode::Save) {
    s.print_line("     SALVA LA FRASE O LA LISTA IN UN FILE     ");
  } else {
    s.print_line("    CARICA LA FRASE O LA LISTA DA UN FILE     ");
  }
  s.color(14, 0);
  s.newline();
  s.newline();
  s.print("Inserisci il nome del file ( <= 8 lettere, senza spazi");
  s.print_line(" e senza estensione .ANA !)");
  s.print_line("  Per visualizzare i files *.ANA già presenti nella cartella"_cp);
  s.print("(attualmente sono");
  s.color(15, 0);
  s.print_number(folder.file_count);
  s.color(14, 0);
  s.print_line(") inserisci :");
  s.print("--un segno $ (");
  s.color(15, 0);
  s.print("$");
  s.color(14, 0);
  s.print_line(") se li vuoi in ordine ALFABETICO");
  s.print("--due segni $ (");
  s.color(15, 0);
  s.print("$$");
  s.color(14, 0);
  s.print_line(") se li vuoi in ordine CRONOLOGICO (dal più recente)"_cp);
  s.print("  Per annullare l'operazione e tornare al menu precedente,");
  s.print(" premi solo [INVIO].");
  const bool full_save = mode == PromptMode::Save && folder.full;
  if (full_save) app::show_folder_full_warning(p);

  for (;;) {
    app::clear_rows(p, kPromptRow, 1, console::RowWidth::Full);
    s.color(15, 0);
    s.locate(kPromptRow, 1);
    s.show_cursor(true);
    s.cursor_shape(console::CursorShape::Underline);
    s.print("? ");
    // One row at most, so a long answer never reaches the messages below.
    std::string answer = p.con.line_input(console::kCols - 2);
    s.show_cursor(false);
    const bool browse = is_browse_answer(answer);
    if (browse || answer.empty() || full_save) {
      if (browse && folder.empty()) {
        app::show_no_files_warning(p);
        continue;
      }
      return answer;
    }
    if (const NameProblem problem = check_name(answer); problem != NameProblem::None) {
      app::show_message(p, 15, name_problem_message(problem));
      continue;
    }
    return answer;
  }
}

}  // namespace files
