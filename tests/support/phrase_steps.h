// Helpers for the phrase tests: the steps a run goes through, and the help page shown for a number.
#pragma once

#include <string>
#include <vector>

#include "help/help.h"
#include "support/harness.h"

namespace testing_support {

// Runs the program one step at a time from first and returns the steps it entered, ending with
// `until` when it was reached (that step is not run) or with the step running when the keys ran out.
inline std::vector<session::Step> steps_until(Harness& h, session::Step first, session::Step until) {
  std::vector<session::Step> taken;
  session::Step step = first;
  try {
    while (step != session::step::Exit{}) {
      taken.push_back(step);
      if (step == until) break;
      step = app::dispatch(h.p, step);
    }
  } catch (const console::ProgramEnded&) {
  }
  return taken;
}

// Row 1 of a help page as it is drawn, to tell which page a screen is showing.
inline std::string help_page_row1(help::HelpPage page) {
  console::ScriptedConsole con;
  con.add_key(console::Key::of_byte('x'));
  help::show_help(con, page);
  return con.screen().row_text(1);
}

}  // namespace testing_support
