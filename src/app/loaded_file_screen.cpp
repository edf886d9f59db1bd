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

Step loaded_file_screen(Program& p) {
  Session& session = p.session;
  console::Screen& s = p.screen();
  console::clear_screen(p.con);
  s.color(console::colors::kLabel);
  s.print("E' stato caricato il file ");
  s.color(console::colors::kText);
  s.print_line(text::upper_case(session.file.name));
  s.newline();
  print_count_line(p, text::letter_count(session.phrase()));
  s.newline();
  s.color(console::colors::kText);
  s.print_line(session.phrase());
  s.newline();
  s.newline();
  s.color(console::colors::kLabel);
  if (untie(session.list_file) == ListFile::Empty) {
    s.print_line("Non è stato registrato alcun anagramma !"_cp);
  } else {
    s.print(" Il file contiene");
    s.color(console::colors::kText);
    s.print_number(session.list.count());
    s.color(console::colors::kLabel);
    s.print_line("anagrammi");
  }
  const bool empty = session.list.count() == 0;
  if (session.list.full()) list::show_capacity_warning_c(p);
  const std::optional<MenuText> choice =
      empty ? select_from_menu(p, 12, {MenuText::AnagramPhrase, MenuText::RestartFromStart, MenuText::EditPhrase},
                               help::HelpPage::LoadedEmpty)
            : select_from_menu(p, 12,
                               {MenuText::AnagramPhrase, MenuText::RestartFromStart, MenuText::EditPhrase,
                                MenuText::ViewList, MenuText::ExportList},
                               help::HelpPage::LoadedList);
  if (!choice) return step::LoadedFileScreen{};
  switch (*choice) {
    case MenuText::AnagramPhrase:
      return step::Workbench{};
    case MenuText::EditPhrase:
      return phrase::edit_phrase(p).value_or(step::PhraseScreen{});
    case MenuText::ViewList:
      if (std::optional<anagram_list::PartialHalves> picked = list::view_list(p)) {
        return step::Workbench{step::WorkbenchOrigin::Menu, std::move(picked)};
      }
      return step::LoadedFileScreen{};
    case MenuText::ExportList:
      list::export_list(p);
      return step::LoadedFileScreen{};
    default:
      return step::RestartFromStart{};
  }
}

}  // namespace app
