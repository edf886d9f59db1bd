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
  std::vector<session::MenuText> entries;
  bool file_tied = false;  // the continuation that goes straight back into the workbench
  // Without a file, "Riparti dall'inizio" and "Modifica" warn first that this is not saved.
  files::UnsavedKind unsaved = files::UnsavedKind::Phrase;
};

// The entries on offer for where the list and the file stand, with the capacity warning of a
// full list drawn above them.
Composition compose(session::Program& p) {
  const session::Session& session = p.session;
  using enum session::MenuText;
  switch (session.list_file) {
    case session::ListFile::Empty:
      return {{CreateList, SamePhrase, RestartFromStart, EditPhrase}, false, files::UnsavedKind::Phrase};
    case session::ListFile::Earlier:
      return {{AddToList, SaveList, ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase},
              false,
              files::UnsavedKind::List};
    case session::ListFile::WithCurrent:
      if (session.list.full()) {
        list::show_capacity_warning_a(p);
        return {{SaveList, ViewList, ExportList}, false, files::UnsavedKind::List};
      }
      return {{SaveList, ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase},
              false,
              files::UnsavedKind::List};
    case session::ListFile::EmptyInFile:
      return {{AddToListAndFile, SamePhrase, RestartFromStart, EditPhrase}, true};
    case session::ListFile::EarlierInFile:
      return {{AddToListAndFile, ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase}, true};
    case session::ListFile::WithCurrentInFile:
      if (session.list.full()) list::show_capacity_warning_b(p);
      return {{ViewList, ExportList, SamePhrase, RestartFromStart, EditPhrase}, true};
  }
  return {};
}

void draw_completion(session::Program& p, const session::Completion& done) {
  session::Session& session = p.session;
  console::Screen& s = p.screen();
  frame::clear_screen(p.con);
  // The whole phrase stands where the residue stood, in the residue's plain colour.
  frame::clear_rows(p.con, 3, 2, frame::RowWidth::Full);
  s.color(console::colors::kText);
  s.locate(3, 1);
  s.print_line(session.phrase());
  s.locate(6, 1);
  s.color(console::colors::kLabel);
  if (done.partial) {
    s.print(done.halves.anagram + " + ");
    s.color(console::colors::kResidue);
    s.print_line(done.halves.residue);
    frame::show_message(p.con, 1, "       Anagramma PARZIALE !!       ");
  } else {
    s.print_line(done.halves.anagram);
    frame::show_message(p.con, 1, "       Anagramma completato !!       ");
  }
  s.locate(9, 1);
  s.color(console::colors::kLabel);
  s.print("La lista contiene ");
  s.color(console::colors::kText);
  s.print_number(session.list.count());
  s.color(console::colors::kLabel);
  s.print_line(" anagrammi");
}

}  // namespace

session::Step completion_screen(session::Program& p, const session::Completion& done) {
  draw_completion(p, done);
  const Composition c = compose(p);
  std::optional<session::MenuText> choice;
  {
    // The anagram just finished is the one a copy takes while its menu waits.
    const console::OfferedAnagram offer(p.con, [entry = done.entry()] { return entry; });
    choice = session::select_from_menu(p, 12, c.entries, help::HelpPage::Completion);
  }
  const session::step::CompletionScreen again{done};
  if (!choice) return again;
  if ((*choice == session::MenuText::RestartFromStart || *choice == session::MenuText::EditPhrase) &&
      !c.file_tied) {
    files::warn_unsaved(p, c.unsaved);
  }
  switch (*choice) {
    case session::MenuText::RestartFromStart:
      return session::step::RestartFromStart{};
    case session::MenuText::EditPhrase:
      return phrase::edit_phrase(p).value_or(again);
    case session::MenuText::CreateList:
    case session::MenuText::AddToList:
      list::add_to_list(p, done.entry());
      return again;
    case session::MenuText::AddToListAndFile:
      files::append_to_file(p, done.entry());
      return again;
    case session::MenuText::SaveList:
      // A full list, once saved, is closed: the phrase screen follows, as after the same phrase.
      if (files::save_list(p) == files::SaveResult::SavedFullList) return session::step::PhraseScreen{};
      return again;
    case session::MenuText::ViewList:
      if (std::optional<anagram_list::PartialHalves> picked = list::view_list(p)) {
        return session::step::Workbench{session::step::WorkbenchOrigin::Menu, std::move(picked)};
      }
      return again;
    case session::MenuText::ExportList:
      list::export_list(p);
      return again;
    case session::MenuText::SamePhrase:
      if (c.file_tied) return session::step::Workbench{};
      frame::clear_screen(p.con);
      return session::step::PhraseScreen{};
    default:
      return again;
  }
}

}  // namespace app
