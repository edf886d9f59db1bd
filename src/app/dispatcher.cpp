// The dispatcher: one loop runs the screens, each returning the one that comes next.
#include "app/app.h"
#include "files/files.h"
#include "phrase/phrase_screens.h"
#include "workbench/workbench.h"

namespace app {

Step dispatch(Program& p, Step step) {
  switch (step) {
    case Step::Exit: return Step::Exit;
    case Step::Startup: return startup(p);
    case Step::ProgramRestart: return restart_program(p);
    case Step::RestartFromStart: return restart_from_start(p);
    case Step::PhraseEntry: return phrase::phrase_entry(p);
    case Step::PhraseScreen: return phrase::phrase_screen(p);
    case Step::WorkbenchFromPhraseMenu: return workbench::enter_workbench(p, true);
    case Step::WorkbenchFromList: return workbench::enter_workbench(p, false);
    case Step::WorkbenchSamePhrase: return workbench::run_workbench(p);
    case Step::CompletionScreen: return completion_screen(p);
    case Step::LoadFile: return files::load_file(p);
    case Step::LoadedFileScreen: return loaded_file_screen(p);
    case Step::Farewell: return farewell(p);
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

int exit_status(const RunResult& r) { return console::exit_code_of({r.why, r.exit_code, r.signal}); }

}  // namespace app
