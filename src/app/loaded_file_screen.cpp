// The loaded-file screen: the file's name, its phrase and list count, and its menu.
#include "app/app.h"
#include "session/menu.h"
#include "console/cp437.h"
#include "help/help.h"
#include "list/list_screens.h"
#include "phrase/phrase_screens.h"
#include "text/text.h"

namespace app {

using namespace console::literals;

// Shows the file that the session now holds and turns the user's menu choice into the next step.
// The file name, phrase and list are read from the session, so a load must have filled them
// before. The screen does not loop: to stay, it returns its own step and is drawn afresh on the
// next dispatch.
session::Step loaded_file_screen(session::Program& p) {
  session::Session& session = p.session;
  console::Screen& s = p.screen();
  frame::clear_screen(p.con);
  s.color(console::colors::kLabel);
  s.print("E' stato caricato il file ");
  s.color(console::colors::kText);
  s.print_line(text::upper_case(session.file.name));
  s.newline();
  session::print_count_line(p, text::letter_count(session.phrase()));
  s.newline();
  s.color(console::colors::kText);
  s.print_line(session.phrase());
  s.newline();
  s.newline();
  s.color(console::colors::kLabel);
  if (untie(session.list_file) == session::ListFile::Empty) {
    s.print_line("Non è stato registrato alcun anagramma !"_cp);
  } else {
    s.print(" Il file contiene");
    s.color(console::colors::kText);
    s.print_number(session.list.count());
    s.color(console::colors::kLabel);
    s.print_line("anagrammi");
  }
  const bool empty = session.list.count() == 0;
  // Drawn before the menu, which waits for the user's choice.
  if (session.list.full()) list::show_capacity_warning_c(p);
  // With no entries there is nothing to view or export, so the shorter menu leaves both out and
  // has its own help page.
  const std::optional<session::MenuText> choice =
      empty ? session::select_from_menu(p, 12,
                                        {session::MenuText::AnagramPhrase,
                                         session::MenuText::RestartFromStart, session::MenuText::EditPhrase},
                                        help::HelpPage::LoadedEmpty)
            : session::select_from_menu(
                  p, 12,
                  {session::MenuText::AnagramPhrase, session::MenuText::RestartFromStart,
                   session::MenuText::EditPhrase, session::MenuText::ViewList, session::MenuText::ExportList},
                  help::HelpPage::LoadedList);
  if (!choice) return session::step::LoadedFileScreen{};
  switch (*choice) {
    case session::MenuText::AnagramPhrase:
      // This step carries no halves, unlike the one returned after a pick from the list.
      return session::step::Workbench{};
    case session::MenuText::EditPhrase:
      // When edit_phrase returns no step, the phrase screen follows rather than this one.
      return phrase::edit_phrase(p).value_or(session::step::PhraseScreen{});
    case session::MenuText::ViewList:
      // Only a picked partial entry yields halves, and they go on to the workbench with the step;
      // otherwise this screen comes back.
      if (std::optional<anagram_list::PartialHalves> picked = list::view_list(p)) {
        return session::step::Workbench{session::step::WorkbenchOrigin::Menu, std::move(picked)};
      }
      return session::step::LoadedFileScreen{};
    case session::MenuText::ExportList:
      list::export_list(p);
      return session::step::LoadedFileScreen{};
    // Of the choices offered, only RestartFromStart has no case of its own and lands here. An
    // entry added to the menus needs its own case, or it would restart too.
    default:
      return session::step::RestartFromStart{};
  }
}

}  // namespace app
