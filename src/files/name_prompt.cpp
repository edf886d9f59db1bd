// The file-name prompt: the instructions, the special answers, and a name checked as typed.
#include "files/name_prompt.h"

#include <optional>

#include "session/folder_warnings.h"
#include "console/cp437.h"
#include "frame/prompt.h"
#include "anafile/listing.h"

namespace files {

using namespace console::literals;

// Decides from the answer and the prompt's flags alone and draws nothing; ask_once acts on the
// effect. The first test that fits wins, so their order matters.
AnswerEffect handle_answer(const NamePrompt& prompt, std::string_view answer) {
  if (answer.empty()) return Cancelled{};
  // Tested before the full-folder case, so a full folder can still be browsed when saving, and
  // files deleted there to make room.
  if (answer == "$" || answer == "$$") {
    if (prompt.folder_empty) return NoFilesToBrowse{};
    return Browse{answer == "$$" ? BrowseOrder::NewestFirst : BrowseOrder::ByName};
  }
  // Comes before the name check: in a full folder any name typed for a save, even a malformed one,
  // gives NoRoom. Loading ignores folder_full.
  if (prompt.mode == PromptMode::Save && prompt.folder_full) return NoRoom{};
  if (const anafile::NameProblem problem = anafile::check_name(answer); problem != anafile::NameProblem::None)
    return BadName{problem};
  return Name{std::string(answer)};
}

namespace {

// The prompt's screen, and the answers read until one is taken or the whole prompt is wanted
// again.
std::optional<PromptResult> ask_once(session::Program& p, PromptMode mode, frame::RowWidth width) {
  const session::FolderStatus& folder = p.session.folder;
  // Counted afresh on each drawing, since the browser or another program may have changed the
  // folder. The reference above sees the new count, which the screen text and the flags below both
  // use.
  p.session.folder.set_count(anafile::count_listable(p.folder));
  console::Screen& s = p.screen();
  frame::clear_screen(p.con, width);
  s.color(console::colors::kTitle);
  if (mode == PromptMode::Save) {
    s.print_line("     SALVA LA FRASE O LA LISTA IN UN FILE     ");
  } else {
    s.print_line("    CARICA LA FRASE O LA LISTA DA UN FILE     ");
  }
  s.color(console::colors::kLabel);
  s.newline();
  s.newline();
  s.print("Inserisci il nome del file ( <= 8 lettere, senza spazi");
  s.print_line(" e senza estensione .ANA !)");
  s.print_line("  Per visualizzare i files *.ANA già presenti nella cartella"_cp);
  s.print("(attualmente sono");
  s.color(console::colors::kText);
  s.print_number(folder.file_count);
  s.color(console::colors::kLabel);
  s.print_line(") inserisci :");
  s.print("--un segno $ (");
  s.color(console::colors::kText);
  s.print("$");
  s.color(console::colors::kLabel);
  s.print_line(") se li vuoi in ordine ALFABETICO");
  s.print("--due segni $ (");
  s.color(console::colors::kText);
  s.print("$$");
  s.color(console::colors::kLabel);
  s.print_line(") se li vuoi in ordine CRONOLOGICO (dal più recente)"_cp);
  s.print("  Per annullare l'operazione e tornare al menu precedente,");
  s.print(" premi solo [INVIO].");
  // These flags stay fixed while the loop below asks again; only a new call of ask_once renews
  // them.
  const NamePrompt prompt{mode, folder.empty(), folder.full()};
  if (mode == PromptMode::Save && folder.full()) session::show_folder_full_warning(p, width);

  for (;;) {
    // The whole row is blanked whatever the width, because a typed answer can run past the left 40
    // columns.
    frame::clear_rows(p.con, kPromptRow, 1, frame::RowWidth::Full);
    s.color(console::colors::kText);
    s.locate(kPromptRow, 1);
    s.show_cursor(true);
    s.cursor_shape(console::CursorShape::Underline);
    s.print("? ");
    // One row at most, so a long answer never reaches the messages below.
    std::string answer = frame::line_input(p.con, console::kCols - 2);
    s.show_cursor(false);
    AnswerEffect effect = handle_answer(prompt, answer);
    if (auto* name = std::get_if<Name>(&effect)) return *std::move(name);
    if (const auto* browse = std::get_if<Browse>(&effect)) return *browse;
    if (std::holds_alternative<Cancelled>(effect)) return Cancelled{};
    // The empty result makes ask_file_name call ask_once again, which recounts the files and, if
    // the folder is still full, repeats its warning.
    if (std::holds_alternative<NoRoom>(effect)) return std::nullopt;
    if (const auto* bad = std::get_if<BadName>(&effect)) {
      // No key is awaited here: the message stays on row 15 while the next pass clears only the
      // prompt row and reads another answer.
      frame::show_message(p.con, 15, anafile::name_problem_message(bad->problem), width);
    } else {
      // Only NoFilesToBrowse is left at this point.
      session::show_no_files_warning(p, width);
    }
  }
}

}  // namespace

PromptResult ask_file_name(session::Program& p, PromptMode mode, frame::RowWidth width) {
  for (;;) {
    if (std::optional<PromptResult> result = ask_once(p, mode, width)) return *std::move(result);
  }
}

}  // namespace files
