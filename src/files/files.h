// Anagram files: save, append, rewrite, load, and the screen after a load.
#pragma once

#include "app/program.h"

namespace files {

void SAVE_PHRASE(app::Program& p);
void SAVE_LIST(app::Program& p);
// SAVE_LIST when UNSAVED_KIND is 1, else SAVE_PHRASE.
void SAVE_UNSAVED_WORK(app::Program& p);
// Writes slot 0 and the entries over FILE_NAME, after a delete in the viewer.
void REWRITE_FILE(app::Program& p);
// Adds CURRENT_ANAGRAM to the list and to FILE_NAME, and confirms.
void APPEND_TO_FILE(app::Program& p);
// Asks for a name or browses and reads the file; ends in the loaded-file screen or the start.
app::Step LOAD_FILE(app::Program& p);
app::Step LOADED_FILE_SCREEN(app::Program& p);

}  // namespace files
