// The program context handed to every screen, the screens the dispatcher knows, and the frame
// routines in the program's own terms.
#pragma once

#include <string_view>

#include "app/state.h"
#include "console/console.h"
#include "console/frame.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"

namespace app {

// The screens and the steps between them. Each screen function returns the next step to the
// dispatcher loop (app/dispatcher.h), so going round the menus never grows the stack.
enum class Step {
  Exit,                     // the run is over
  Startup,                  // start-up from its first step (also the program restart)
  ProgramRestart,           // clear, reset the console and the state, then start-up
  RestartFromStart,         // RESTART_FROM_START
  PhraseEntry,              // the new-phrase entry screen
  PhraseScreen,             // the phrase screen below whatever is shown, with its menu
  Renormalise,              // an edited phrase through the normal form from the trim step
  PhraseEditor,             // the phrase editor; leaves by EDIT_RETURN
  SavePhrase,               // SAVE_PHRASE, then the phrase screen
  WorkbenchFromPhraseMenu,  // WORKBENCH_ENTRY keeping PHRASE
  WorkbenchEntry,           // WORKBENCH_ENTRY reloading PHRASE from slot 0
  WorkbenchStart,           // WORKBENCH_START
  WorkbenchRedraw,          // WORKBENCH_REDRAW
  WorkbenchEscape,          // ESC on the workbench after the warning: restart or partial
  UnsavedWarning,           // UNSAVED_WARNING, then the step in Program::pending.after_warning
  CompletionScreen,         // COMPLETION_SCREEN
  CompletionMenu,           // the completion menu for LIST_STATE and FILE_STATE
  LoadFile,                 // LOAD_FILE
  LoadedFileScreen,         // LOADED_FILE_SCREEN
  ViewerFromLoadedFile,     // the list viewer opened from the loaded-file menu
  ExportFromLoadedFile,     // the text export run from the loaded-file menu
  Farewell,                 // the farewell and the end of the program
};

// Everything a screen may use. There are no globals: a test builds a fresh Program.
struct Program {
  State& st;
  console::Console& con;
  platform::Folder& folder;
  platform::Clock& clock;
  platform::Random& rnd;
  // Where the dispatcher goes after UNSAVED_WARNING (Step::UnsavedWarning).
  Step after_warning = Step::Exit;
  console::Screen& screen() { return con.screen(); }
};


// The frame routines on the program's console and state.
inline void CSC(Program& p, int mode) { console::CSC(p.con, p.st, mode); }
inline void CLE(Program& p, int first, int count, int width) { console::CLE(p.con, p.st, first, count, width); }
inline void HEA(Program& p, int row, std::string_view message) { console::HEA(p.con, p.st, row, message); }
inline void KEY_WAIT(Program& p) { console::KEY_WAIT(p.con, p.st); }

// Text helpers: the first or last k characters, clamped; positions count from 1.
std::string LEFT(const std::string& s, long k);
std::string RIGHT(const std::string& s, long k);
// Characters from position pos (from 1) on, count of them; empty beyond the end.
std::string MID(const std::string& s, long pos, long count = -1);
// Position (from 1) of the first occurrence of what in s at or after start, or 0.
long INSTR(const std::string& s, std::string_view what, long start = 1);
// Letters a-z to A-Z; no other byte changes.
std::string UCASE(std::string s);

}  // namespace app
