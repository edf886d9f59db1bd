// The runner's own small screens.
#include "session/screen_runner.h"

namespace session {

// Asks a yes-or-no question over a screen already on view, so draw is not called on opening, only
// after the help page. ENTER ends it with true and ESC with false.
bool confirm(Program& p, const std::function<void()>& draw, std::optional<help::HelpPage> help,
             frame::RowWidth width) {
  return run_screen<bool>(p, {.draw = draw,
                              .on_key =
                                  [help](console::Key k) {
                                    if (k == console::KeyName::Enter) return Outcome<bool>::done(true);
                                    if (k == console::KeyName::Escape) return Outcome<bool>::done(false);
                                    // Without a help page F1 falls through to Stay, like any other
                                    // key.
                                    if (help && k == console::KeyName::F1) return Outcome<bool>::help(*help);
                                    return Outcome<bool>(Answer::Stay);
                                  },
                              .width = width,
                              .draw_on_open = false});
}

}  // namespace session
