// The file browser: the listing drawn as a grid, read back from the screen, and its key loop.
#include "files/browser.h"

#include <algorithm>
#include <cstdint>

#include "session/error_trap.h"
#include "console/cp437.h"
#include "anafile/listing.h"
#include "help/help.h"
#include "text/text.h"
#include "platform/errors.h"
#include "platform/folder.h"

namespace files {

using namespace console::literals;
using console::KeyName;
using console::RowWidth;

namespace {

// The browser's working data: the grid and the selection in it, counted from 1.
struct Browser {
  BrowseOrder order;
  PromptMode mode;
  std::vector<platform::Folder::Entry> entries;  // in the order of the grid's cells
  ListingGrid grid;
  int row = 1;
  int column = 1;
  int previous_row = 1;
};

// Draws the listing (also written to "dir.dir") and reads the grid back from the screen. False
// when it holds no name.
bool list_files(app::Program& p, Browser& b) {
  app::clear_screen(p);
  // Every listable file goes into the listing, and its summary says how many; the grid shows
  // the first 90 of them.
  b.entries = listing_entries(p.folder.anagram_files(), b.order == BrowseOrder::NewestFirst, SIZE_MAX);
  const int count = static_cast<int>(b.entries.size());
  p.session.folder.set_count(count);
  const std::string text = listing_text(b.entries);
  // The listing file is a by-product kept for the user: a folder that cannot take it (read-only)
  // can still be browsed from the listing in memory.
  p.folder.save_replacing(kListingFile, platform::Match::Exact, text);
  const std::optional<ListingGrid> grid = print_listing(text, p.screen());
  if (!grid) return false;
  // The summary line beneath the grid goes.
  app::clear_rows(p, static_cast<int>(grid->rows.size()) + 2, 1, RowWidth::Box);
  b.grid = *grid;
  if (const int hidden = count - kGridMaxNames; hidden > 0) {
    // Row 1 stands empty above the grid: the files the grid has no room for are not passed over
    // in silence.
    console::Screen& s = p.screen();
    s.locate(1, 1);
    s.color(14, 0);
    s.print("Altri " + std::to_string(hidden) + " files di anagrammi non possono essere mostrati (al massimo " +
            std::to_string(kGridMaxNames) + ")");
    s.color(15, 0);
  }
  return grid->has_names();
}

void draw_hints(app::Program& p, const Browser& b) {
  console::Screen& s = p.screen();
  app::clear_rows(p, 24, 1, RowWidth::Full);
  s.locate(b.mode == PromptMode::Save ? 21 : 20, 1);
  s.show_cursor(false);
  s.color(14, 0);
  s.print_line("Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:"_cp);
  if (b.mode == PromptMode::Load) s.print_line("---> Premi [INVIO] per caricare il file");
  s.print_line("---> Premi [CANC] per cancellare il file dal disco");
  s.print_line("---> Premi [HOME] per rinominare il file");
  s.print("      oppure premi [ESC] per tornare al menu precedente.");
}

const std::string& grid_row(const Browser& b, int row) { return b.grid.rows[static_cast<std::size_t>(row - 1)]; }

// The row left and the row of the selection drawn again, the selected name in red on white.
void draw_selection(app::Program& p, const Browser& b) {
  console::Screen& s = p.screen();
  app::clear_rows(p, b.row + 1, 1, RowWidth::Box);
  app::clear_rows(p, b.previous_row + 1, 1, RowWidth::Box);
  s.locate(b.previous_row + 1, 1);
  s.color(15, 0);
  s.print_line(grid_row(b, b.previous_row));
  const std::string& row = grid_row(b, b.row);
  const auto start = static_cast<std::size_t>((b.column - 1) * kCellWidth);
  s.locate(b.row + 1, 1);
  s.print(row.substr(0, start));
  s.color(4, 15);
  s.print(b.grid.cell(b.row, b.column));
  s.color(15, 0);
  s.print(row.substr(std::min(row.size(), start + kCellWidth)));
}

// The very name on disk of the selected file: the entry listed in that cell, which names that
// differ only in case cannot mistake. Nothing when the cell does not show it.
std::optional<std::string> selected_name(const Browser& b) {
  const auto index = static_cast<std::size_t>((b.row - 1) * kGridColumns + (b.column - 1));
  if (index >= b.entries.size()) return std::nullopt;
  std::string shown = b.grid.cell(b.row, b.column);
  std::erase(shown, ' ');
  const std::string& name = b.entries[index].name;
  if (shown != phrase::upper_case(name)) return std::nullopt;
  return name;
}

void confirm_delete(app::Program& p, const std::string& name) {
  console::Screen& s = p.screen();
  app::clear_rows(p, 19, 6, RowWidth::Box);
  s.locate(20, 1);
  s.color(30, 0);
  s.print("IL FILE ");
  s.color(31, 0);
  s.print(phrase::upper_case(name));
  s.color(30, 0);
  s.print_line(" STA PER ESSERE CANCELLATO DAL DISCO !");
  s.color(14, 0);
  s.print_line("Premi [INVIO] per conferma, o [ESC] per annullare.");
  p.con.beep();
  console::Key key;
  do {
    key = app::wait_key(p);
  } while (key != KeyName::Enter && key != KeyName::Escape);
  if (key != KeyName::Enter) return;
  if (const platform::Status erased = p.folder.erase(name, platform::Match::Exact); !erased.ok()) {
    app::report_failure(p, erased);
    return;
  }
  p.session.folder.set_count(count_listable(p.folder));
}

void rename_file(app::Program& p, const std::string& name) {
  console::Screen& s = p.screen();
  app::clear_rows(p, 19, 6, RowWidth::Box);
  s.locate(20, 1);
  s.color(14, 0);
  s.print("Inserisci un nuovo nome per il file ");
  s.color(15, 0);
  s.print_line(phrase::upper_case(name));
  s.color(14, 0);
  s.print_line(" (<= 8 caratteri, senza spazi e SENZA estensione .ANA !)");
  s.print_line("oppure premi solo [INVIO] per tornare al menu precedente");
  for (;;) {
    // Only the answer row is cleared, so the hint above it stays readable.
    app::clear_rows(p, 23, 1, RowWidth::Full);
    s.locate(23, 1);
    s.show_cursor(true);
    s.cursor_shape(console::CursorShape::Underline);
    s.print("? ");
    const std::string new_name = p.con.line_input(console::kCols - 2);
    s.show_cursor(false);
    if (new_name.empty()) return;
    if (const NameProblem problem = check_name(new_name); problem != NameProblem::None) {
      app::show_message(p, 24, name_problem_message(problem));
      continue;
    }
    const platform::Status renamed = p.folder.rename(name, platform::Match::Exact, new_name + ".ana");
    if (renamed.ok()) return;
    app::report_failure(p, renamed);
    if (renamed.number != platform::kFileAlreadyExists) return;
    app::clear_rows(p, 24, 1, RowWidth::Full);
  }
}

}  // namespace

BrowseResult browse_files(app::Program& p, BrowseOrder order, PromptMode mode) {
  Browser b{order, mode, {}, {}};
  for (;;) {
    if (!list_files(p, b)) {
      // The files went away from outside: the folder is treated as empty.
      p.session.folder = {};
      return FolderEmptied{};
    }
    b.row = b.column = b.previous_row = 1;
    draw_hints(p, b);
    draw_selection(p, b);
    for (bool relist = false; !relist;) {
      const console::Key key = app::wait_key(p);
      switch (key.name) {
        case KeyName::Left:
          b.column = b.column == 1 ? kGridColumns : b.column - 1;
          if (b.row == b.grid.last_row && b.column > b.grid.last_column) b.column = b.grid.last_column;
          draw_selection(p, b);
          break;
        case KeyName::Right:
          b.column += 1;
          if (b.column > kGridColumns || (b.row == b.grid.last_row && b.column > b.grid.last_column)) b.column = 1;
          draw_selection(p, b);
          break;
        case KeyName::Down:
          if (b.row < b.grid.last_row) {
            b.previous_row = b.row;
            b.row += 1;
            if (b.row == b.grid.last_row && b.column > b.grid.last_column) b.column = b.grid.last_column;
            draw_selection(p, b);
          }
          break;
        case KeyName::Up:
          if (b.row > 1) {
            b.previous_row = b.row;
            b.row -= 1;
            draw_selection(p, b);
          }
          break;
        case KeyName::Enter:
          if (mode == PromptMode::Load) {
            if (const std::optional<std::string> name = selected_name(b)) return Picked{*name};
          }
          break;
        case KeyName::Delete:
        case KeyName::Home:
          if (const std::optional<std::string> name = selected_name(b)) {
            if (key == KeyName::Delete) {
              confirm_delete(p, *name);
            } else {
              rename_file(p, *name);
            }
          }
          if (p.session.folder.empty()) return FolderEmptied{};
          relist = true;
          break;
        case KeyName::F1:
          help::show_help(p.con, mode == PromptMode::Load ? help::HelpPage::LoadBrowser : help::HelpPage::SaveBrowser);
          relist = true;
          break;
        case KeyName::Escape: return Closed{};
        default: break;
      }
    }
  }
}

}  // namespace files
