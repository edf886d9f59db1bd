// The dispatcher: one loop runs the screens, each returning the one that comes next.
#include "app/app.h"
#include "files/files.h"
#include "list/list.h"
#include "phrase/phrase.h"
#include "workbench/workbench.h"

namespace app {

Step dispatch(Program& p, Step step) {
  switch (step) {
    case Step::Exit: return Step::Exit;
    case Step::Startup: return STARTUP(p);
    case Step::ProgramRestart: return PROGRAM_RESTART(p);
    case Step::RestartFromStart: return RESTART_FROM_START(p);
    case Step::PhraseEntry: return phrase::PHRASE_ENTRY(p);
    case Step::PhraseScreen: return phrase::PHRASE_SCREEN(p);
    case Step::Renormalise: return phrase::RENORMALISE(p);
    case Step::PhraseEditor: return phrase::PHRASE_EDITOR(p);
    case Step::SavePhrase:
      files::SAVE_PHRASE(p);
      return Step::PhraseScreen;
    case Step::WorkbenchFromPhraseMenu: return workbench::WORKBENCH_ENTRY(p, true);
    case Step::WorkbenchEntry: return workbench::WORKBENCH_ENTRY(p, false);
    case Step::WorkbenchStart: return workbench::WORKBENCH_START(p);
    case Step::WorkbenchRedraw: return workbench::WORKBENCH_REDRAW(p);
    case Step::WorkbenchEscape: return workbench::WORKBENCH_ESCAPE(p);
    case Step::UnsavedWarning:
      UNSAVED_WARNING(p);
      return p.after_warning;
    case Step::CompletionScreen: return workbench::COMPLETION_SCREEN(p);
    case Step::CompletionMenu: return COMPLETION_MENU(p);
    case Step::LoadFile: return files::LOAD_FILE(p);
    case Step::LoadedFileScreen: return files::LOADED_FILE_SCREEN(p);
    case Step::ViewerFromLoadedFile:
      list::LIST_VIEWER(p);
      return p.st.PARTIAL_RESUME ? Step::WorkbenchEntry : Step::LoadedFileScreen;
    case Step::ExportFromLoadedFile:
      list::TEXT_EXPORT(p);
      return Step::LoadedFileScreen;
    case Step::Farewell: return FAREWELL(p);
  }
  return Step::Exit;
}

RunResult run_program(Program& p, Step first) {
  Step step = first;
  try {
    while (step != Step::Exit) step = dispatch(p, step);
  } catch (const console::ProgramEnded& e) {
    return RunResult{e.why, e.exit_code, e.signal, step};
  }
  return RunResult{console::ProgramEnded::Why::Ended, 0, 0, step};
}

}  // namespace app
