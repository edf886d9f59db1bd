// The dispatcher: one loop runs the screens, each returning the one that comes next with what
// that one needs.
#include "app/app.h"
#include "session/folder_warnings.h"
#include "files/files.h"
#include "phrase/phrase_screens.h"
#include "workbench/workbench.h"

namespace app {

namespace {

// Each step to its screen.
struct Screens {
  session::Program& p;
  // std::visit needs a call for every alternative, so Exit has one too, although run_program stops
  // before dispatching it.
  session::Step operator()(session::step::Exit) const { return session::step::Exit{}; }
  session::Step operator()(session::step::Startup) const { return startup(p); }
  session::Step operator()(session::step::ProgramRestart) const { return restart_program(p); }
  session::Step operator()(session::step::RestartFromStart) const { return restart_from_start(p); }
  session::Step operator()(session::step::PhraseEntry) const { return phrase::phrase_entry(p); }
  session::Step operator()(const session::step::PhraseScreen& s) const {
    return phrase::phrase_screen(p, s.resume);
  }
  session::Step operator()(const session::step::Workbench& s) const {
    return workbench::enter_workbench(p, s);
  }
  session::Step operator()(const session::step::CompletionScreen& s) const {
    return completion_screen(p, s.done);
  }
  session::Step operator()(session::step::LoadFile) const { return files::load_file(p); }
  session::Step operator()(session::step::LoadedFileScreen) const { return loaded_file_screen(p); }
  session::Step operator()(session::step::Farewell) const { return farewell(p); }
};

}  // namespace

// The overload is chosen by the type the step holds; a new step type without a matching operator()
// in Screens does not compile.
session::Step dispatch(session::Program& p, session::Step step) {
  return std::visit(Screens{p}, step);
}

RunResult run_program(session::Program& p, session::Step first) {
  // Named so that it lives until the run ends, not just for this statement.
  const session::LockWaitShown lock_waits(p);
  session::Step step = std::move(first);
  // A copy of the list takes the phrase and the entries as its file holds them, one a line.
  struct ListOffered {
    console::Console& con;
    // The callback set below refers to p, so it is taken away on every way out of run_program,
    // exceptions included.
    ~ListOffered() { con.copy_texts().list = nullptr; }
  } offered{p.con};
  // The list is read when the callback runs, not here, so a copy gets the entries of that moment.
  p.con.copy_texts().list = [&p] {
    const anagram_list::AnagramList& l = p.session.list;
    // Without entries the text is empty; the phrase alone is not offered.
    if (l.entries.empty()) return std::string();
    std::string text = l.phrase + "\n";
    for (const std::string& e : l.entries) text += e + "\n";
    return text;
  };
  // ProgramEnded can be thrown from deep inside a screen. dispatch gets a copy of step, and the
  // assignment does not happen when it throws, so step still names the screen that was running.
  try {
    while (!std::holds_alternative<session::step::Exit>(step)) step = dispatch(p, step);
  } catch (const console::ProgramEnded& e) {
    return RunResult{e.why, e.exit_code, e.signal, step};
  }
  return RunResult{console::ProgramEnded::Why::Ended, 0, 0, step};
}

int exit_status(const RunResult& r) { return console::exit_code_of({r.why, r.exit_code, r.signal}); }

}  // namespace app
