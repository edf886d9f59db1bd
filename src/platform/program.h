// The program's sibling programs: the window program that --window starts.
#pragma once

namespace platform {

// The window program installed beside this one takes this process's place, with the same
// arguments. Returns only when there is none, having said why on standard error (built is
// whether this build made one): the exit status to end with.
int start_window_program(char** argv, bool built);

}  // namespace platform
