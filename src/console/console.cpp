// How a run of the program on a console ends, common to every console.
#include "console/console.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/keys.h"

namespace console {

int exit_code_of(const ProgramEnded& e) {
  switch (e.why) {
    case ProgramEnded::Why::Interrupted: return 130;
    // Signal 15, for example, gives 143.
    case ProgramEnded::Why::Signalled: return 128 + e.signal;
    // Ended and KeysExhausted both carry their own status, 0 unless the thrower set another.
    default: return e.exit_code;
  }
}

RunEnd run_body(Console& con, const std::function<int(Console&)>& body) {
  RunEnd end;
  try {
    end.code = body(con);
  } catch (const ProgramEnded& e) {
    // ProgramEnded does not derive from std::exception; without this handler the catch-all would
    // record an ordinary end as a failure.
    end.code = exit_code_of(e);
  } catch (const std::exception& e) {
    end.failure = e.what();
  } catch (...) {
    end.failure = "unexpected failure";
  }
  return end;
}

int told(const RunEnd& end) {
  // After an exception with an empty text, code is still RunEnd's initial 1.
  if (end.failure.empty()) return end.code;
  std::fprintf(stderr, "rotaletterino: %s\n", end.failure.c_str());
  return 1;
}

}  // namespace console
