// The program context handed to every screen, the steps between the screens, and the frame
// routines on the program's console.
#pragma once

#include <string_view>

#include "session/session.h"
#include "console/console.h"
#include "console/frame.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/dictionary.h"

namespace app {

// The screens the dispatcher runs. Each returns the next step, so going round the menus never
// grows the stack.
enum class Step {
  Exit,                     // the run is over
  Startup,                  // start-up from its first step
  ProgramRestart,           // a blank console and a fresh session, then start-up
  RestartFromStart,         // the start screen and its menu, with an empty list
  PhraseEntry,              // a new phrase typed in
  PhraseScreen,             // the phrase below whatever is shown, with its menu
  WorkbenchFromPhraseMenu,  // the workbench on the phrase as it stands
  WorkbenchFromList,        // the workbench on the phrase of the list
  WorkbenchSamePhrase,      // the workbench again on the same phrase, its file kept
  CompletionScreen,         // the anagram just finished, with the completion menu
  LoadFile,                 // a file named or browsed, and read
  LoadedFileScreen,         // the file just loaded, with its menu
  Farewell,                 // thanks, and the end of the program
};

// Everything a screen may use. There are no globals: a test builds a fresh Program.
struct Program {
  Session& session;
  console::Console& con;
  platform::Folder& folder;
  platform::Clock& clock;
  platform::Random& random;
  words::Dictionary& dictionary;  // kept across restarts: the word list is read once a run
  console::Screen& screen() { return con.screen(); }
};

inline void clear_screen(Program& p) { console::clear_screen(p.con, p.session.frame); }
inline void draw_title_bar(Program& p) { console::draw_title_bar(p.con, p.session.frame); }
inline void clear_rows(Program& p, int first, int count, console::RowWidth width) {
  console::clear_rows(p.con, first, count, width);
}
// In the frame's clear width.
inline void clear_rows(Program& p, int first, int count) {
  console::clear_rows(p.con, first, count, p.session.frame.clear_width);
}
inline void show_message(Program& p, int row, std::string_view message) {
  console::show_message(p.con, p.session.frame, row, message);
}
inline void show_invalid_key(Program& p) { console::show_invalid_key(p.con, p.session.frame); }
inline void show_bottom_note(Program& p, std::string_view message) {
  console::show_bottom_note(p.con, p.session.frame, message);
}
inline console::Key wait_key(Program& p) { return console::wait_key(p.con, p.session.frame); }

// "La frase da anagrammare ( n lettere) è:" at the cursor, in its colours, with a line end.
void print_count_line(Program& p, int letters);

}  // namespace app
