// The completion screen: the anagram just finished, and the menu composed from the list and the
// file it is tied to, with what follows each entry.
#include <vector>

#include "app/app.h"
#include "session/menu.h"
#include "files/files.h"
#include "help/help.h"
#include "list/list_screens.h"
#include "phrase/phrase_screens.h"

namespace app {

namespace {

struct Composition {
  std::vector<MenuText> entries;
  bool file_tied = false;  // the continuation that goes straight back into the workbench
  // Without a file, "Riparti dall'inizio" and "Modifica" warn first that this is not saved.
  files::UnsavedKind unsaved = files::UnsavedKind::Phrase;
};

// The entries on offer for the list and the file link, with the capacity warning of a full
// list drawn above them. The pairs (list with earlier entries, file with the current one),
// (empty list, file with the current one) and (list with the current one, file without it)
// arise only after a same-phrase restart or a resume; they take the entries of the nearest
// tied pairs.
Composition compose(Program& p) {
  const Session& session = p.session;
  const bool tied = session.file.tied();
  using enum MenuText;
  switch (session.list_state) {
    case ListState::Empty:
      if (!tied) return {{CreateList, SamePhrase, RestartFromStart, EditPhrase}, false, files::UnsavedKind::Phrase};
      return {{AddToListAndFile, SamePhrase, RestartFromStart, EditPhrase}, true};
    case ListState::Earlier:
      if (!tied) {
        return {{AddToList, SaveList, ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase},
                false,
                files::UnsavedKind::List};
      }
      return {{AddToListAndFile, ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase}, true};
    case ListState::WithCurrent:
      if (!tied) {
        if (session.list.full()) {
          list::show_capacity_warning_a(p);
          return {{SaveList, ViewList, ExportList}, false, files::UnsavedKind::List};
        }
        return {{SaveList, ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase},
                false,
                files::UnsavedKind::List};
      }
      if (session.list.full()) list::show_capacity_warning_b(p);
      return {{ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase}, true};
  }
  return {};
}

void draw_completion(Program& p) {
  Session& session = p.session;
  console::Screen& s = p.screen();
  session.frame.clear_width = console::RowWidth::Full;
  clear_screen(p);
  // The whole phrase stands where the residue stood, in the residue's plain colour.
  clear_rows(p, 3, 2, console::RowWidth::Full);
  s.color(15, 0);
  s.locate(3, 1);
  s.print_line(session.phrase);
  s.locate(6, 1);
  s.color(14, 0);
  const Completion& done = session.completion;
  if (done.partial) {
    s.print(done.halves.anagram + " + ");
    s.color(4, 0);
    s.print_line(done.halves.residue);
    show_message(p, 1, "       Anagramma PARZIALE !!       ");
  } else {
    s.print_line(done.halves.anagram);
    show_message(p, 1, "       Anagramma completato !!       ");
  }
  s.locate(9, 1);
  s.color(14, 0);
  s.print("La lista contiene ");
  s.color(15, 0);
  s.print_number(session.list.count());
  s.color(14, 0);
  s.print_line(" anagrammi");
}

}  // namespace

Step completion_screen(Program& p) {
  Session& session = p.session;
  draw_completion(p);
  const Composition c = compose(p);
  const std::optional<MenuText> choice = select_from_menu(p, 12, c.entries);
  if (!choice) {
    help::show_help(p.con, help::HelpPage::Completion);
    return Step::CompletionScreen;
  }
  if ((*choice == MenuText::RestartFromStart || *choice == MenuText::EditPhrase) && !c.file_tied) {
    files::warn_unsaved(p, c.unsaved);
  }
  bool same_phrase = false;
  switch (*choice) {
    case MenuText::RestartFromStart: return Step::RestartFromStart;
    case MenuText::EditPhrase: return phrase::edit_phrase(p).value_or(Step::CompletionScreen);
    case MenuText::CreateList:
    case MenuText::AddToList: list::add_to_list(p); break;
    case MenuText::AddToListAndFile: files::append_to_file(p); break;
    case MenuText::SaveList: same_phrase = files::save_list(p) == files::SaveResult::SavedFullList; break;
    case MenuText::ViewList: session.resume = list::view_list(p); break;
    case MenuText::ExportList: list::export_list(p); break;
    case MenuText::SamePhrase:
      same_phrase = true;
      if (c.file_tied) {
        session.file.link = FileLink::Tied;
      } else {
        session.frame.clear_width = console::RowWidth::Full;
        clear_screen(p);
      }
      break;
    default: break;
  }
  if (c.file_tied) return same_phrase || session.resume ? Step::WorkbenchFromList : Step::CompletionScreen;
  if (same_phrase) return Step::PhraseScreen;
  if (session.resume) return Step::WorkbenchFromList;
  return Step::CompletionScreen;
}

}  // namespace app
