// The screens that tie the program together (start-up, the start menu, the completion screen,
// the loaded-file screen, the farewell) and the dispatcher that runs the screens in turn.
#pragma once

#include "session/program.h"
#include "console/console.h"

namespace app {

// Start-up from its first step: title, file count, seed; then the start screen.
session::Step startup(session::Program& p);
// The program restart: a blank console and a fresh session, then start-up.
session::Step restart_program(session::Program& p);
// An empty list, the start banner, the folder warnings and the start menu.
session::Step restart_from_start(session::Program& p);
// The anagram just finished and the menu of what to do with it.
session::Step completion_screen(session::Program& p, const session::Completion& done);
// The file just loaded and its menu.
session::Step loaded_file_screen(session::Program& p);
// Thanks the user and ends the program.
session::Step farewell(session::Program& p);

// Runs one step and returns the next.
session::Step dispatch(session::Program& p, session::Step step);

// How a run ended.
struct RunResult {
  console::ProgramEnded::Why why = console::ProgramEnded::Why::Ended;
  int exit_code = 0;
  int signal = 0;
  session::Step last_step = session::step::Exit{};  // the step that was running when the run ended
};

// Runs the program from a step until it ends.
RunResult run_program(session::Program& p, session::Step first = session::step::Startup{});

// The process's exit status for how a run ended: 130 for CTRL+C, 128 and the signal's number.
int exit_status(const RunResult& r);

}  // namespace app
