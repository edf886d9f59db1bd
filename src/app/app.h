// Start-up, the start menu, the completion menus, the unsaved-work warning, the farewell, and
// the dispatcher that runs the screens one after the other.
#pragma once

#include "app/program.h"
#include "console/console.h"

namespace app {

// Start-up from its first step: title, file count, menu texts, seed; then RESTART_FROM_START.
Step STARTUP(Program& p);
// The program restart: a blank console and a fresh state, then start-up.
Step PROGRAM_RESTART(Program& p);
// An empty list, the start banner, the folder warnings and the start menu.
Step RESTART_FROM_START(Program& p);
// The completion menu composed from LIST_STATE and FILE_STATE.
Step COMPLETION_MENU(Program& p);
// Warns that the phrase (UNSAVED_KIND 0) or the list (1) is not saved; ENTER saves it now.
void UNSAVED_WARNING(Program& p);
void SAME_PHRASE_RESET(Program& p);
void SAME_PHRASE_KEEP_FILE(Program& p);
// Thanks the user and ends the program.
Step FAREWELL(Program& p);

// Runs one step and returns the next.
Step dispatch(Program& p, Step step);

// How a run ended.
struct RunResult {
  console::ProgramEnded::Why why = console::ProgramEnded::Why::Ended;
  int exit_code = 0;
  int signal = 0;
  Step last_step = Step::Exit;  // the step that was running when the run ended
};

// Runs the program from a step until it ends.
RunResult run_program(Program& p, Step first = Step::Startup);

}  // namespace app
