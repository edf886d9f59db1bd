// The screens that tie the program together (start-up, the start menu, the completion screen,
// the loaded-file screen, the farewell) and the dispatcher that runs the screens in turn.
#pragma once

#include "session/program.h"
#include "console/console.h"

namespace app {

// Start-up from its first step: title, file count, seed; then the start screen.
Step startup(Program& p);
// The program restart: a blank console and a fresh session, then start-up.
Step restart_program(Program& p);
// An empty list, the start banner, the folder warnings and the start menu.
Step restart_from_start(Program& p);
// The anagram just finished and the menu of what to do with it.
Step completion_screen(Program& p);
// The file just loaded and its menu.
Step loaded_file_screen(Program& p);
// Thanks the user and ends the program.
Step farewell(Program& p);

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

// The process's exit status for how a run ended: 130 for CTRL+C, 128 and the signal's number.
int exit_status(const RunResult& r);

}  // namespace app
