// The anagram files: save to a new file, rewrite, append, load, and the unsaved-work warning.
#include "session/screen_runner.h"
#include "files/files.h"

#include <variant>

#include "session/error_trap.h"
#include "session/folder_warnings.h"
#include "console/cp437.h"
#include "anafile/ana_format.h"
#include "files/browser.h"
#include "anafile/listing.h"
#include "files/name_prompt.h"
#include "help/help.h"
#include "text/text.h"

namespace files {

using namespace console::literals;

namespace {

// What a save to a new file came to, and the name it was saved under.
struct Saved {
  SaveResult result = SaveResult::Cancelled;
  std::string name;
};

// Prompt, browser, writing and the tie to the new file, common to both saves.
Saved save_to_new_file(session::Program& p, frame::RowWidth width) {
  session::Session& session = p.session;
  for (;;) {
    const PromptResult answer = ask_file_name(p, PromptMode::Save, width);
    if (std::holds_alternative<Cancelled>(answer)) return {};
    if (const auto* browse = std::get_if<Browse>(&answer)) {
      frame::clear_screen(p.con, width);
      browse_files(p, browse->order, PromptMode::Save, width);
      continue;
    }
    const std::string name = std::get<Name>(answer).base + ".ana";
    // The limit is checked again under the folder's lock: two programs at 89 cannot both save.
    const auto room = [&p] {
      return anafile::count_listable(p.folder) >= session::kFolderMaxFiles
                 ? platform::failure(platform::Cause::FolderFull)
                 : platform::Status{};
    };
    if (const platform::Status saved = p.folder.save_new(name, anafile::ana_bytes(session.list), room);
        !saved.ok()) {
      // Filled by another program meanwhile: the prompt comes back with the folder's warning.
      if (saved.cause != platform::Cause::FolderFull) session::report_failure(p, saved);
      continue;
    }
    session.file.name = name;
    session.file.match = platform::Match::Exact;
    // A full list saved is closed for its file: nothing more could go into either.
    session.list_file = session.list.full() ? session::ListFile::Empty : session::tie(session.list_file);
    session.folder.set_count(anafile::count_listable(p.folder));
    if (session.folder.full()) session::show_folder_full_warning(p, width);
    return {session.tied() ? SaveResult::Saved : SaveResult::SavedFullList, name};
  }
}

SaveResult save_and_confirm(session::Program& p, std::string_view confirmation, frame::RowWidth width) {
  const Saved saved = save_to_new_file(p, width);
  if (saved.result != SaveResult::Cancelled) {
    frame::show_message(p.con, 13,
                        std::string(confirmation) + text::upper_case(saved.name) + ". Premi un tasto", width);
    session::any_key(p);
  }
  frame::clear_screen(p.con, width);
  return saved.result;
}

}  // namespace

std::string_view problem_message(anafile::AnaProblem problem) {
  switch (problem) {
    case anafile::AnaProblem::Empty:
      return "Il file è vuoto !! Premi un tasto"_cp;
    case anafile::AnaProblem::TooLarge:
      return "Il file è troppo grande per essere un file di anagrammi !! Premi un tasto"_cp;
    case anafile::AnaProblem::BadPhrase:
      return "La prima riga del file non è una frase valida !! Premi un tasto"_cp;
    case anafile::AnaProblem::TooManyEntries:
      return "Il file contiene più di 100 anagrammi !! Premi un tasto"_cp;
    case anafile::AnaProblem::BadEntry:
      return "Il file contiene anagrammi non validi !! Premi un tasto";
    case anafile::AnaProblem::None:
      break;
  }
  return {};
}

SaveResult save_phrase(session::Program& p, frame::RowWidth width) {
  return save_and_confirm(p, "  La frase è salvata in "_cp, width);
}

SaveResult save_list(session::Program& p, frame::RowWidth width) {
  return save_and_confirm(p, "  La lista è salvata in "_cp, width);
}

void warn_unsaved(session::Program& p, UnsavedKind kind, frame::RowWidth width) {
  console::Screen& s = p.screen();
  const auto draw = [&] {
    frame::clear_screen(p.con, width);
    frame::show_message(p.con, 1, "            ATTENZIONE !!          ", width);
    s.color(console::colors::kLabel);
    s.newline();
    s.newline();
    if (kind == UnsavedKind::List) {
      s.print_line("Ricorda che questa lista NON è stata salvata"_cp);
    } else {
      s.print_line("Ricorda che questa frase NON è stata salvata"_cp);
    }
    s.print_line("in un file ! Premi [INVIO] per salvarla adesso,");
    s.print_line("oppure premi [ESC] per NON salvarla e proseguire");
  };
  draw();
  if (!session::confirm(p, draw, help::HelpPage::UnsavedWarning, width)) return;
  if (kind == UnsavedKind::List) {
    save_list(p, width);
  } else {
    save_phrase(p, width);
  }
}

// The file is no longer the one the list was read from or written to: another program changed,
// replaced, deleted or renamed it. Nothing was written; the list stays in memory, tied to no file, and the
// user is told what to do with it.
void report_lost_file(session::Program& p) {
  session::Session& session = p.session;
  // Deleted or renamed is changed too: the name the list was tied to no longer holds it.
  session::report_failure(p, platform::failure(platform::Cause::Changed));
  session.list_file = session::untie(session.list_file);
  frame::clear_rows(p.con, 1, 1, frame::RowWidth::Full);
  frame::show_message(p.con, 1,
                      "Salva la lista con un altro nome, o carica di nuovo il file. Premi un tasto");
  session::any_key(p);
}

bool tie_broken(const platform::Status& failure) {
  return failure.cause == platform::Cause::Changed || failure.cause == platform::Cause::NotFound;
}

bool rewrite_file(session::Program& p, const anagram_list::AnagramList& before) {
  // The new content replaces the old file in one rename: at no moment is there no file.
  const session::Session& session = p.session;
  const platform::Status written =
      p.folder.rewrite(session.file.name, session.file.match, anafile::ana_bytes(session.list),
                       [&before](std::string_view bytes) { return anafile::holds_list(bytes, before); });
  if (written.ok()) return true;
  if (tie_broken(written)) {
    report_lost_file(p);
  } else {
    session::report_failure(p, written);
  }
  return false;
}

void append_to_file(session::Program& p, const std::string& entry) {
  session::Session& session = p.session;
  if (session.list.full()) return;  // never offered with a full list
  const platform::Status added = p.folder.append(
      session.file.name, session.file.match, anafile::ana_line(entry),
      [&session](std::string_view bytes) { return anafile::holds_list(bytes, session.list); });
  if (tie_broken(added)) {
    // The anagram is kept in the list, which now stands alone, for a save under another name.
    session.list.append(entry);
    session.list_file = session::add_current(session.list_file);
    report_lost_file(p);
    return;
  }
  if (!added.ok()) {
    // Nothing was added, neither to the file nor to the list: the menu offers the append again.
    session::report_failure(p, added);
    return;
  }
  session.list.append(entry);
  session.list_file = session::add_current(session.list_file);
  frame::show_message(
      p.con, 20, "Lista e file " + text::upper_case(session.file.name) + " aggiornati ! Premi un tasto.");
  session::any_key(p);
}

session::Step load_file(session::Program& p) {
  session::Session& session = p.session;
  for (;;) {
    session.folder.set_count(anafile::count_listable(p.folder));
    if (session.folder.empty()) return session::step::RestartFromStart{};
    const PromptResult answer = ask_file_name(p, PromptMode::Load);
    frame::clear_rows(p.con, 1, 1, frame::RowWidth::Full);
    if (std::holds_alternative<Cancelled>(answer)) return session::step::RestartFromStart{};
    std::string name;
    platform::Match match = platform::Match::AnyCase;
    if (const auto* name_typed = std::get_if<Name>(&answer)) {
      name = name_typed->base + ".ana";
    } else {
      const BrowseResult picked = browse_files(p, std::get<Browse>(answer).order, PromptMode::Load);
      if (!std::holds_alternative<Picked>(picked)) continue;
      // The file the browser showed, by its very name: never another that differs in case.
      name = std::get<Picked>(picked).name;
      match = platform::Match::Exact;
    }
    std::string bytes;
    if (const platform::Status read = p.folder.read(name, match, bytes, anafile::kAnaMaxBytes + 1);
        !read.ok()) {
      session::report_failure(p, read);
      frame::clear_rows(p.con, 15, 1, frame::RowWidth::Full);
      continue;
    }
    anafile::AnaContent content = anafile::parse_ana(bytes, bytes.size() > anafile::kAnaMaxBytes);
    if (content.problem != anafile::AnaProblem::None) {
      // A file from elsewhere that is not a sound anagram file: the list in memory stays.
      frame::clear_rows(p.con, 1, 1, frame::RowWidth::Full);
      frame::show_message(p.con, 1, problem_message(content.problem));
      session::any_key(p);
      frame::clear_rows(p.con, 15, 1, frame::RowWidth::Full);
      continue;
    }
    session.list.phrase = std::move(content.lines.front());
    session.list.entries.assign(std::make_move_iterator(content.lines.begin() + 1),
                                std::make_move_iterator(content.lines.end()));
    session.list_file =
        session.list.count() != 0 ? session::ListFile::EarlierInFile : session::ListFile::EmptyInFile;
    session.file = {name, match};
    return session::step::LoadedFileScreen{};
  }
}

}  // namespace files
