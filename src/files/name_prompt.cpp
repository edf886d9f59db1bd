// The file-name prompt: the instructions, the special answers and the name check.
#include "files/name_prompt.h"

#include "app/folder_warnings.h"
#include "console/cp437.h"

namespace files {

using namespace console::literals;

std::string_view BAD_NAME_CHARS() {
  static constexpr std::string_view chars = "\" .+*<>|?=\\/ç£,;:⌡"_cp;
  return chars;
}

int NAME_CHECK(std::string_view name) {
  if (name.size() > 8) return 1;
  for (char c : name) {
    if (BAD_NAME_CHARS().find(c) != std::string_view::npos) return 2;
  }
  return 0;
}

void FILE_NAME_PROMPT(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CSC(p, 1);
  s.color(31, 1);
  if (st.SAVE_MODE == 1) {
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
  s.print_number(st.FILE_COUNT);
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
  const bool full_save = st.SAVE_MODE == 1 && st.FOLDER_FULL == 1;
  if (full_save) app::FOLDER_FULL_WARNING(p);
  st.FILE_NAME.clear();

  for (;;) {
    app::CLE(p, kPromptRow, 1, 1);
    s.color(15, 0);
    s.locate(kPromptRow, 1);
    s.show_cursor(true);
    s.cursor_shape(6, 7);
    s.print("? ");
    // One row at most, so a long answer never reaches the messages below.
    st.FILE_NAME = p.con.line_input(console::kCols - 2);
    s.show_cursor(false);
    const bool special = is_browse_answer(st.FILE_NAME);
    if (special || st.FILE_NAME.empty() || full_save) {
      if (st.NO_FILES == 1 && special) {
        app::NO_FILES_WARNING(p);
        continue;
      }
      return;
    }
    NAME_CHECK(st, st.FILE_NAME);
    if (st.NAME_ERROR == 1) {
      app::HEA(p, 15, "    Il nome è troppo lungo (> 8) !!    "_cp);
      continue;
    }
    if (st.NAME_ERROR == 2) {
      app::HEA(p, 15, "     Il nome contiene caratteri non consentiti !     ");
      continue;
    }
    return;
  }
}

}  // namespace files
