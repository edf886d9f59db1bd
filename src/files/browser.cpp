// The file browser: its grid and moves as data, the listing it writes, its drawing and key loop.
#include "session/screen_runner.h"
#include "files/browser.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "session/error_trap.h"
#include "console/cp437.h"
#include "frame/prompt.h"
#include "anafile/listing.h"
#include "help/help.h"
#include "text/text.h"
#include "platform/errors.h"
#include "platform/folder.h"

namespace files {

using namespace console::literals;
using console::KeyName;
using frame::RowWidth;

// Takes the names by value and moves them in. The selection fields keep the defaults of a new
// Browser, so a rebuilt list doesn't carry over the old selection.
Browser Browser::of(PromptMode mode, std::vector<std::string> names) {
  Browser b;
  b.mode = mode;
  b.names = std::move(names);
  return b;
}

// Division rounded up, so a part-filled row counts: were the grid 5 wide, 11 names would give (11
// + 4) / 5 = 3 rows. No names gives 0.
int Browser::last_row() const {
  return (static_cast<int>(names.size()) + anafile::kGridColumns - 1) / anafile::kGridColumns;
}

// The column of the last name on the last row: 11 names in a grid 5 wide leave 11 - 2 * 5 = 1, and
// 10 names give 10 - 1 * 5 = 5, a full row. An empty list answers 1, so a column number never
// falls below the first.
int Browser::last_column() const {
  return names.empty() ? 1 : static_cast<int>(names.size()) - (last_row() - 1) * anafile::kGridColumns;
}

// No bounds check: the list must not be empty, and row and column must stand on a name. The key
// handlers keep this true by holding the column within last_column() on the last row. The
// reference points into names and lasts no longer than the Browser.
const std::string& Browser::selected() const {
  return names[static_cast<std::size_t>((row - 1) * anafile::kGridColumns + (column - 1))];
}

// Past the last name the cell is all blanks. Longer names are cut and shorter ones padded to
// kCellWidth, which draw_selection relies on when it slices a row. Upper case is for show only;
// names keeps the spelling used to find the file.
std::string Browser::cell(int r, int c) const {
  const auto index = static_cast<std::size_t>((r - 1) * anafile::kGridColumns + (c - 1));
  std::string text = index < names.size() ? text::upper_case(names[index]) : std::string();
  text.resize(anafile::kCellWidth, ' ');
  return text;
}

std::string Browser::row_text(int r) const {
  std::string text;
  for (int c = 1; c <= anafile::kGridColumns; ++c) text += cell(r, c);
  return text;
}

namespace {

using session::Answer;
using session::Shown;
using Row = session::KeyRow<Browser, BrowseEnd>;

// Left and right wrap within the row and never change it. With 3 names on the last row, left from
// column 1 goes to the grid's last column and is pulled back to 3, while right from 3 reaches 4
// and returns to 1.
BrowseOutcome across(Browser& b, console::Key key) {
  const bool on_last_row = b.row == b.last_row();
  if (key == KeyName::Left) {
    b.column = b.column == 1 ? anafile::kGridColumns : b.column - 1;
    if (on_last_row && b.column > b.last_column()) b.column = b.last_column();
  } else {
    b.column += 1;
    if (b.column > anafile::kGridColumns || (on_last_row && b.column > b.last_column())) b.column = 1;
  }
  return Answer::Redraw;
}

// Up and down stop at the ends instead of wrapping. previous_row is noted before the move, because
// draw_selection needs it to wipe the old highlight. Only a move down can need the column pulled
// in: every row above the last is full.
BrowseOutcome up_or_down(Browser& b, console::Key key) {
  if (key == KeyName::Down) {
    if (b.row >= b.last_row()) return Answer::Stay;
    b.previous_row = b.row;
    b.row += 1;
    if (b.row == b.last_row() && b.column > b.last_column()) b.column = b.last_column();
  } else {
    if (b.row <= 1) return Answer::Stay;
    b.previous_row = b.row;
    b.row -= 1;
  }
  return Answer::Redraw;
}

// In the save browser ENTER does nothing, and draw_hints leaves its line out there too.
BrowseOutcome load(Browser& b, console::Key) {
  return b.mode == PromptMode::Load ? BrowseOutcome::done(BrowseEnd::Load) : BrowseOutcome(Answer::Stay);
}
BrowseOutcome erase(Browser&, console::Key) { return BrowseOutcome::done(BrowseEnd::Delete); }
BrowseOutcome rename(Browser&, console::Key) { return BrowseOutcome::done(BrowseEnd::Rename); }
// Ends with Relist, so browse_files lists the folder and draws the whole screen again after the
// help page.
BrowseOutcome help_page(Browser& b, console::Key) {
  return BrowseOutcome::help_then(b.mode == PromptMode::Load ? help::HelpPage::LoadBrowser : help::HelpPage::SaveBrowser,
                                  BrowseEnd::Relist);
}
BrowseOutcome close(Browser&, console::Key) { return BrowseOutcome::done(BrowseEnd::Closed); }

// The table ties each key to its handler and its help text. The hints on the browse screen are
// written separately in draw_hints, so a changed key has to be changed in both.
const Row kBrowseKeys[] = {
    {{KeyName::Left, KeyName::Right}, "◄ ►"_cp, "spostano la selezione", Shown::HelpOnly, across},
    {{KeyName::Up, KeyName::Down}, "↑ ↓"_cp, "spostano la selezione", Shown::HelpOnly, up_or_down},
    {{KeyName::Enter}, "[INVIO]", "per caricare il file", Shown::HelpOnly, load},
    {{KeyName::Delete}, "[CANC]", "per cancellare il file dal disco", Shown::HelpOnly, erase},
    {{KeyName::Home}, "[HOME]", "per rinominare il file", Shown::HelpOnly, rename},
    {{KeyName::Escape}, "[ESC]", "per tornare al menu precedente", Shown::HelpOnly, close},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::HelpOnly, help_page},
};

}  // namespace

BrowseKeys browse_keys() { return kBrowseKeys; }

BrowseOutcome handle_key(Browser& b, console::Key key) {
  return session::dispatch(browse_keys(), b, key);
}

namespace {

// Lists the files again: the listing written to "dir.dir", and the grid drawn from the names
// that fit in it. Nothing when no file is left to list.
std::optional<Browser> list_files(session::Program& p, BrowseOrder order, PromptMode mode, RowWidth width) {
  frame::clear_screen(p.con, width);
  // Every listable file goes into the listing, and its summary says how many; the grid shows
  // the first 90 of them.
  const std::vector<platform::Folder::Entry> entries =
      anafile::listing_entries(p.folder.anagram_files(), order == BrowseOrder::NewestFirst, SIZE_MAX);
  const int count = static_cast<int>(entries.size());
  p.session.folder.set_count(count);
  // The listing file is a by-product kept for the user: a folder that cannot take it (read-only)
  // can still be browsed from the entries in memory.
  p.folder.save_replacing(anafile::kListingFile, platform::Match::Exact, anafile::listing_text(entries));
  // Tested only after the count is set and the listing saved, so an emptied folder leaves a count
  // of 0 and a listing without files.
  if (entries.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(anafile::kGridMaxNames); ++i) {
    names.push_back(entries[i].name);
  }
  Browser b = Browser::of(mode, std::move(names));
  console::Screen& s = p.screen();
  s.color(console::colors::kText);
  for (int r = 1; r <= b.last_row(); ++r) {
    s.locate(r + 1, 1);
    s.print(b.row_text(r));
  }
  // With 95 files and room for 90, hidden is 5. The grid starts on row 2, so this line overwrites
  // no name.
  if (const int hidden = count - anafile::kGridMaxNames; hidden > 0) {
    // Row 1 stands empty above the grid: the files the grid has no room for are not passed over
    // in silence.
    s.locate(1, 1);
    s.color(console::colors::kLabel);
    s.print("Altri " + std::to_string(hidden) +
            " files di anagrammi non possono essere mostrati (al massimo " +
            std::to_string(anafile::kGridMaxNames) + ")");
    s.color(console::colors::kText);
  }
  return b;
}

void draw_hints(session::Program& p, const Browser& b) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, 24, 1, RowWidth::Full);
  // Both forms end on row 24: five lines from row 20 when loading, four from row 21 when saving.
  // The last uses print, not print_line, so the cursor isn't sent on to a new line.
  s.locate(b.mode == PromptMode::Save ? 21 : 20, 1);
  s.show_cursor(false);
  s.color(console::colors::kLabel);
  s.print_line("Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:"_cp);
  if (b.mode == PromptMode::Load) s.print_line("---> Premi [INVIO] per caricare il file");
  s.print_line("---> Premi [CANC] per cancellare il file dal disco");
  s.print_line("---> Premi [HOME] per rinominare il file");
  s.print("      oppure premi [ESC] per tornare al menu precedente.");
}

// The row left and the row of the selection drawn again, the selected name in red on white.
void draw_selection(session::Program& p, const Browser& b) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, b.row + 1, 1, RowWidth::Box);
  frame::clear_rows(p.con, b.previous_row + 1, 1, RowWidth::Box);
  s.locate(b.previous_row + 1, 1);
  s.color(console::colors::kText);
  // The old row goes first: after a sideways move both may be the same row, and drawing it last
  // would wipe the highlight.
  s.print(b.row_text(b.previous_row));
  const std::string row = b.row_text(b.row);
  // Each cell is exactly kCellWidth bytes, so column 3 starts after 2 * kCellWidth. The row is
  // then printed in three pieces: before, selected, after.
  const auto start = static_cast<std::size_t>((b.column - 1) * anafile::kCellWidth);
  s.locate(b.row + 1, 1);
  s.print(row.substr(0, start));
  s.color(console::colors::kSelection);
  s.print(b.cell(b.row, b.column));
  s.color(console::colors::kText);
  s.print(row.substr(start + anafile::kCellWidth));
}

void confirm_delete(session::Program& p, const std::string& name) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, 19, 6, RowWidth::Box);
  s.locate(20, 1);
  s.color(console::colors::kWarning);
  s.print("IL FILE ");
  s.color(console::colors::kWarningName);
  s.print(text::upper_case(name));
  s.color(console::colors::kWarning);
  s.print_line(" STA PER ESSERE CANCELLATO DAL DISCO !");
  s.color(console::colors::kLabel);
  s.print_line("Premi [INVIO] per conferma, o [ESC] per annullare.");
  p.con.beep();
  if (!session::confirm(p, nullptr, std::nullopt)) return;
  // The name goes in as it was listed, not in the upper case shown above, since the match is
  // exact.
  if (const platform::Status erased = p.folder.erase(name, platform::Match::Exact); !erased.ok()) {
    session::report_failure(p, erased);
    return;
  }
  // Counted again from the folder, because browse_files looks at this count to decide whether
  // anything is left to list.
  p.session.folder.set_count(anafile::count_listable(p.folder));
}

void rename_file(session::Program& p, const std::string& name, RowWidth width) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, 19, 6, RowWidth::Box);
  s.locate(20, 1);
  s.color(console::colors::kLabel);
  s.print("Inserisci un nuovo nome per il file ");
  s.color(console::colors::kText);
  s.print_line(text::upper_case(name));
  s.color(console::colors::kLabel);
  s.print_line(" (<= 8 caratteri, senza spazi e SENZA estensione .ANA !)");
  s.print_line("oppure premi solo [INVIO] per tornare al menu precedente");
  // Asks until the rename succeeds, the answer is empty, or a failure comes that another name
  // wouldn't cure.
  for (;;) {
    // Only the answer row is cleared, so the hint above it stays readable.
    frame::clear_rows(p.con, 23, 1, RowWidth::Full);
    s.locate(23, 1);
    s.show_cursor(true);
    s.cursor_shape(console::CursorShape::Underline);
    s.print("? ");
    // The prompt "? " takes two of the 80 columns, so an answer of up to 78 stays on row 23.
    const std::string new_name = frame::line_input(p.con, console::kCols - 2);
    s.show_cursor(false);
    if (new_name.empty()) return;
    if (const anafile::NameProblem problem = anafile::check_name(new_name);
        problem != anafile::NameProblem::None) {
      frame::show_message(p.con, 24, anafile::name_problem_message(problem), width);
      continue;
    }
    // The extension is added here, after check_name has seen the bare name: "prova" becomes
    // "prova.ana".
    const platform::Status renamed = p.folder.rename(name, platform::Match::Exact, new_name + ".ana");
    if (renamed.ok()) return;
    session::report_failure(p, renamed);
    // Only a name already taken is worth asking again; any other failure goes back to the list.
    if (renamed.number != platform::kFileAlreadyExists) return;
    frame::clear_rows(p.con, 24, 1, RowWidth::Full);
  }
}

}  // namespace

// Each pass reads the folder afresh, draws it, runs the key loop until a handler ends it, then
// acts on that end. Delete and rename therefore never work from a list older than the last change
// made here.
BrowseResult browse_files(session::Program& p, BrowseOrder order, PromptMode mode, RowWidth width) {
  for (;;) {
    std::optional<Browser> listed = list_files(p, order, mode, width);
    if (!listed) {
      // The files went away from outside: the folder is treated as empty.
      p.session.folder = {};
      return FolderEmptied{};
    }
    // The drawing and key lambdas below hold this reference, so listed must outlive run_screen; it
    // lasts for the whole pass.
    Browser& b = *listed;
    draw_hints(p, b);
    draw_selection(p, b);
    // The selection has just been drawn, so draw_on_open is false; draw serves the redraws that
    // the key handlers ask for.
    const BrowseEnd end =
        session::run_screen<BrowseEnd>(p, {.draw = [&] { draw_selection(p, b); },
                                           .on_key = [&](console::Key k) { return handle_key(b, k); },
                                           .draw_on_open = false});
    switch (end) {
      case BrowseEnd::Load: return Picked{b.selected()};
      case BrowseEnd::Delete:
      case BrowseEnd::Rename:
        if (end == BrowseEnd::Delete) {
          confirm_delete(p, b.selected());
        } else {
          rename_file(p, b.selected(), width);
        }
        // True once the last file has been deleted. Otherwise, even after a cancelled delete or
        // rename, the loop lists again, which also clears the question off the screen.
        if (p.session.folder.empty()) return FolderEmptied{};
        break;
      case BrowseEnd::Relist: break;
      case BrowseEnd::Closed: return Closed{};
    }
  }
}

}  // namespace files
