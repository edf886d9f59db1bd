// Start-up, the program restart, the start screen with its menu, and the farewell.
#include "app/app.h"
#include "app/version.h"
#include "session/folder_warnings.h"
#include "session/menu.h"
#include "anafile/listing.h"
#include "help/help.h"
#include "frame/prompt.h"

namespace app {

Step startup(Program& p) {
  // The working folder is the folder the program was started from: p.folder was opened there.
  // The console font is the terminal's own, chosen by the user: there is nothing to load.
  p.con.set_title(name_and_version());
  // What a killed program left behind goes before anything is counted or written.
  p.folder.clean_up();
  p.random.seed(static_cast<std::uint64_t>(p.clock.seconds_since_midnight()));
  p.screen().clear_screen();
  return step::RestartFromStart{};
}

Step restart_program(Program& p) {
  p.screen().clear_screen();
  p.screen().reset();
  p.con.flush_keys();
  p.session = Session{};
  return step::Startup{};
}

Step restart_from_start(Program& p) {
  Session& session = p.session;
  console::clear_screen(p.con);
  session.list.entries.clear();
  session.list_file = ListFile::Empty;
  p.screen().color(console::colors::kTitle);
  p.screen().print_line(banner());
  session.folder.set_count(anafile::count_listable(p.folder));
  if (session.folder.full()) show_folder_full_warning(p);
  if (session.folder.empty()) show_no_files_warning(p);
  const std::optional<MenuText> choice =
      select_from_menu(p, 7, {MenuText::NewPhrase, MenuText::LoadFile, MenuText::EndProgram}, help::HelpPage::StartMenu,
                       /*shows_folder=*/true);
  if (!choice) return step::RestartFromStart{};
  switch (*choice) {
    case MenuText::NewPhrase:
      return step::PhraseEntry{};
    case MenuText::LoadFile:
      return step::LoadFile{};
    default:
      return step::Farewell{};
  }
}

Step farewell(Program& p) {
  console::Screen& s = p.screen();
  s.color(console::colors::kText);
  s.clear_screen();
  s.color(console::colors::kTitle);
  s.print_line("     Grazie da Zorbo per aver usato ROTALETTERINO !!     ");
  p.con.beep();
  console::end_program(p.con, 0);
}

}  // namespace app
