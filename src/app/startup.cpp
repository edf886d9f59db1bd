// Start-up, the program restart, the start screen with its menu, and the farewell.
#include "app/app.h"
#include "app/version.h"
#include "session/folder_warnings.h"
#include "session/menu.h"
#include "anafile/listing.h"
#include "help/help.h"
#include "frame/prompt.h"

namespace app {

session::Step startup(session::Program& p) {
  // The working folder is the folder the program was started from: p.folder was opened there.
  // The console font is the terminal's own, chosen by the user: there is nothing to load.
  p.con.set_title(name_and_version());
  // What a killed program left behind goes before anything is counted or written.
  p.folder.clean_up();
  p.random.seed(static_cast<std::uint64_t>(p.clock.seconds_since_midnight()));
  p.screen().clear_screen();
  return session::step::RestartFromStart{};
}

session::Step restart_program(session::Program& p) {
  p.screen().clear_screen();
  p.screen().reset();
  p.con.flush_keys();
  p.session = session::Session{};
  return session::step::Startup{};
}

session::Step restart_from_start(session::Program& p) {
  session::Session& session = p.session;
  frame::clear_screen(p.con);
  session.list.entries.clear();
  session.list_file = session::ListFile::Empty;
  p.screen().color(console::colors::kTitle);
  p.screen().print_line(banner());
  session.folder.set_count(anafile::count_listable(p.folder));
  if (session.folder.full()) session::show_folder_full_warning(p);
  if (session.folder.empty()) session::show_no_files_warning(p);
  const std::optional<session::MenuText> choice = session::select_from_menu(
      p, 7, {session::MenuText::NewPhrase, session::MenuText::LoadFile, session::MenuText::EndProgram},
      help::HelpPage::StartMenu,
      /*shows_folder=*/true);
  if (!choice) return session::step::RestartFromStart{};
  switch (*choice) {
    case session::MenuText::NewPhrase:
      return session::step::PhraseEntry{};
    case session::MenuText::LoadFile:
      return session::step::LoadFile{};
    default:
      return session::step::Farewell{};
  }
}

session::Step farewell(session::Program& p) {
  console::Screen& s = p.screen();
  s.color(console::colors::kText);
  s.clear_screen();
  s.color(console::colors::kTitle);
  s.print_line("     Grazie da Zorbo per aver usato ROTALETTERINO !!     ");
  p.con.beep();
  frame::end_program(p.con, 0);
}

}  // namespace app
