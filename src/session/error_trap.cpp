// The error trap.
#include "session/screen_runner.h"
#include "session/error_trap.h"

#include <string>

#include "platform/errors.h"
#include "frame/prompt.h"

namespace session {

namespace {
std::string error_text(int number) { return "ERRORE n." + console::Screen::number_cells(number) + " !!"; }
}  // namespace

void report_failure(Program& p, const platform::Status& failure) {
  frame::clear_rows(p.con, 1, 1, frame::RowWidth::Full);
  if (failure.number == platform::kFileNotFound) {
    frame::show_message(p.con, 1, "File non trovato !! Premi un tasto");
  } else if (failure.number == platform::kFileAlreadyExists) {
    frame::clear_rows(p.con, 15, 1, frame::RowWidth::Full);
    frame::show_message(p.con, 1, "Questo file ESISTE GIA' !! Premi un tasto");
  } else {
    // The number alone says nothing to the user: the cause follows it, and what to press.
    frame::show_message(p.con, 1,
                        error_text(failure.number) + " " + std::string(platform::cause_text(failure.cause)) +
                            ". Premi un tasto");
  }
  session::any_key(p);
}

void end_with_error(Program& p, int number) {
  p.screen().print_line(error_text(number));
  frame::end_program(p.con, 1);
}

}  // namespace session
