// Placeholder until the files subsystem lands.
#include "files/files.h"

namespace files {

void SAVE_PHRASE(app::Program&) {}
void SAVE_LIST(app::Program&) {}
void SAVE_UNSAVED_WORK(app::Program&) {}
void REWRITE_FILE(app::Program&) {}
void APPEND_TO_FILE(app::Program&) {}
// A Step has to be returned, so both loading calls answer RestartFromStart without reading a file
// or touching the program's state.
app::Step LOAD_FILE(app::Program&) { return app::Step::RestartFromStart; }
app::Step LOADED_FILE_SCREEN(app::Program&) { return app::Step::RestartFromStart; }

}  // namespace files
