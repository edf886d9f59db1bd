// How the workbench ends: the leaving keys, ESC's partial anagram and the completion screen.
#include "workbench/entry_form.h"
#include "workbench/workbench.h"
#include "workbench/workbench_endings.h"
#include "workbench/workbench_screen.h"

namespace workbench {

using app::Step;

Step ENTER_KEY(app::Program& p) {
  app::State& st = p.st;
  if (st.FILE_STATE == 0) {
    st.CLEAR_WIDTH = 1;
    app::CSC(p, 1);
    st.SAME_PHRASE_RESTART = 1;
    return Step::PhraseScreen;
  }
  st.FILE_STATE = 1;
  st.SAME_PHRASE_RESTART = 1;
  return Step::WorkbenchStart;
}

namespace {

// With no file tied to the phrase, the unsaved-phrase warning comes before the next step.
Step warned_if_unsaved(app::Program& p, Step next) {
  if (p.st.FILE_STATE != 0) return next;
  p.st.UNSAVED_KIND = 0;
  p.after_warning = next;
  return Step::UnsavedWarning;
}

}  // namespace

Step CTRL_ENTER_KEY(app::Program& p) {
  // EDIT_RETURN is 2 here, so a cancelled edit comes back to the workbench as it was.
  return warned_if_unsaved(p, Step::PhraseEditor);
}

Step ESC_KEY(app::Program& p) { return warned_if_unsaved(p, Step::WorkbenchEscape); }

Step WORKBENCH_ESCAPE(app::Program& p) {
  if (p.st.CURRENT_ANAGRAM.empty()) return Step::ProgramRestart;
  MAKE_PARTIAL(p.st);
  return COMPLETION_SCREEN(p);
}

Step COMPLETION_SCREEN(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  st.CLEAR_WIDTH = 1;
  app::CSC(p, 1);
  st.RESIDUE = st.PHRASE;
  st.SPLIT_VIEW = 0;
  SHOW_RESIDUE(p);
  s.locate(6, 1);
  s.color(14, 0);
  if (st.PARTIAL_FLAG == 1) {
    s.print(st.PARTIAL_ANAGRAM + " + ");
    s.color(4, 0);
    s.print_line(st.PARTIAL_RESIDUE);
    st.CURRENT_ANAGRAM = st.PARTIAL_ANAGRAM + " + " + st.PARTIAL_RESIDUE;
    app::HEA(p, 1, "       Anagramma PARZIALE !!       ");
  } else {
    MARKS_TO_BLANKS(st);
    s.print_line(st.CURRENT_ANAGRAM);
    app::HEA(p, 1, "       Anagramma completato !!       ");
  }
  s.locate(9, 1);
  s.color(14, 0);
  s.print("La lista contiene ");
  s.color(15, 0);
  s.print_number(st.LIST_COUNT);
  s.color(14, 0);
  s.print_line(" anagrammi");
  st.EDIT_RETURN = 3;
  st.MENU_CHOICE = 1;
  st.MENU_ROW = 12;
  st.SAME_PHRASE_RESTART = 0;
  return Step::CompletionMenu;
}

}  // namespace workbench
