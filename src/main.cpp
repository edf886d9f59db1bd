// ROTALETTERINO: the anagram workbench on the terminal it is started from.
#include "app/app.h"
#include "console/terminal_console.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"

int main() {
  return console::run_in_terminal([](console::Console& con) {
    app::Session session;
    platform::Folder folder(".");
    platform::SystemClock clock;
    platform::SplitMixRandom random;
    words::Dictionary dictionary;
    app::Program p{session, con, folder, clock, random, dictionary};
    const app::RunResult r = app::run_program(p, app::Step::Startup);
    switch (r.why) {
      case console::ProgramEnded::Why::Interrupted: return 130;
      case console::ProgramEnded::Why::Signalled: return 128 + r.signal;
      default: return r.exit_code;
    }
  });
}
