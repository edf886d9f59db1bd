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
  clear_screen(p);
  s.color(14, 0);
  s.print("E' stato caricato il file ");
  s.color(15, 0);
  s.print_line(phrase::upper_case(session.file.name));
  s.newline();
  print_count_line(p, phrase::letter_count(session.list.phrase));
  s.newline();
  s.color(15, 0);
  s.print_line(session.list.phrase);
  s.newline();
  s.newline();
  s.color(14, 0);
  session.phrase = session.list.phrase;
  if (session.list_state == ListState::Empty) {
    s.print_line("Non è stato registrato alcun anagramma !"_cp);
  } else {
    s.print(" Il file contiene");
    s.color(15, 0);
    s.print_number(session.list.count());
    s.color(14, 0);
    s.print_line("anagrammi");
  }
  const bool empty = session.list.count() == 0;
  if (session.list.full()) list::show_capacity_warning_c(p);
  const std::optional<MenuText> choice =
      empty ? select_from_menu(p, 12, {MenuText::AnagramPhrase, MenuText::RestartFromStart, MenuText::EditPhrase})
            : select_from_menu(p, 12, {MenuText::AnagramPhrase, MenuText::RestartFromStart, MenuText::EditPhrase,
                                       MenuText::ViewList, MenuText::ExportList});
  if (!choice) {
    help::show_help(p.con, empty ? help::HelpPage::LoadedEmpty : help::HelpPage::LoadedList);
    return Step::LoadedFileScreen;
  }
  switch (*choice) {
    case MenuText::AnagramPhrase: return Step::WorkbenchFromList;
    case MenuText::EditPhrase: return phrase::edit_phrase(p).value_or(Step::PhraseScreen);
    case MenuText::ViewList:
      session.resume = list::view_list(p);
      return session.resume ? Step::WorkbenchFromList : Step::LoadedFileScreen;
    case MenuText::ExportList: list::export_list(p); return Step::LoadedFileScreen;
    default: return Step::RestartFromStart;
  }
}

}  // namespace app
