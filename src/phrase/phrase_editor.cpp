// The phrase editor: the phrase changed in place on rows 6 and 7, confirmed or cancelled.
#include "console/cp437.h"
#include "console/keys.h"
#include "help/help.h"
#include "phrase/edit_line.h"
#include "phrase/phrase.h"

namespace phrase {

namespace {

void draw_text(app::Program& p, const EditLine& line) {
  console::Screen& s = p.screen();
  app::CLE(p, 6, 2, p.st.CLEAR_WIDTH);
  s.locate(6, 1);
  // Only a phrase loaded from a hand-made file could be longer than the two rows; the rest
  // comes into view as characters are deleted.
  s.print(std::string_view(line.text).substr(0, kEditCells));
  s.show_cursor(true);
  s.cursor_shape(4, 7);
  if (line.pos <= console::kCols) {
    s.locate(6, line.pos);
  } else {
    s.locate(7, line.pos - console::kCols);
  }
}

void draw_screen(app::Program& p, const EditLine& line) {
  console::Screen& s = p.screen();
  app::CSC(p, 1);
  s.color(31, 1);
  s.print("      MODIFICA LA FRASE !     ");
  s.locate(15, 1);
  s.color(14, 0);
  s.print_line("---- Usa i tasti-cursore per spostarti lungo la frase");
  s.print_line("---- [HOME] --> inizio frase; [END] --> fine frase");
  s.print_line("---- [BACKSPACE] cancella PRIMA del cursore");
  s.print_line("---- [CANC] cancella SOTTO il cursore");
  s.print_line("---- Inserisci solo LETTERE o SPAZI (PRIMA del cursore)");
  s.newline();
  s.print_line("Infine: premi [INVIO] per confermare la modifica,");
  s.print_line("o [ESC] per annullarla e tornare al menu precedente");
  draw_text(p, line);
}

app::Step leave(app::Program& p) {
  app::CSC(p, 1);
  switch (p.st.EDIT_RETURN) {
    case 2: return app::Step::WorkbenchRedraw;
    case 3: return app::Step::CompletionScreen;
    case 4: return app::Step::Renormalise;
    default: return app::Step::PhraseScreen;
  }
}

}  // namespace

app::Step PHRASE_EDITOR(app::Program& p) {
  app::State& st = p.st;
  // Rows 6 and 7 hold up to 160 characters, so they are blanked across the whole width even
  // when the workbench had narrowed the clearing for a short phrase.
  st.CLEAR_WIDTH = 1;
  EditLine line{st.PHRASE, 1};
  draw_screen(p, line);
  for (;;) {
    app::KEY_WAIT(p);
    if (st.F1_PRESSED) {
      help::HELP(p.con, 13);
      draw_screen(p, line);
      continue;
    }
    switch (edit_key(line, st.LAST_KEY)) {
      case EditOutcome::Confirm: {
        // A confirmed edit is a new phrase, even when nothing was changed: the list and the
        // file link go before the phrase is checked.
        st.EDIT_RETURN = 4;
        st.FILE_STATE = 0;
        st.LIST_STATE = 0;
        st.LIST_COUNT = 0;
        int tidied = 0;
        COLLAPSE_RUNS(line.text, ' ', tidied);
        st.PHRASE = line.text;
        return leave(p);
      }
      case EditOutcome::Cancel: return leave(p);
      case EditOutcome::Changed: draw_text(p, line); break;
      case EditOutcome::Ignored: break;
    }
  }
}

}  // namespace phrase
