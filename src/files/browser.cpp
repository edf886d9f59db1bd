// The file browser: the listing drawn as a grid, read back from the screen, and its key loop.
#include "files/browser.h"

#include <algorithm>
#include <array>

#include "app/error_trap.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "files/listing.h"
#include "files/name_prompt.h"
#include "platform/folder.h"

namespace files {

using namespace console::literals;

namespace {

struct Browser {
  std::string BROWSE_ORDER;
  std::array<std::string, 21> DIR_ENTRIES{};
  int GRID_ROW = 1;
  int GRID_COLUMN = 1;
  int GRID_PREVIOUS_ROW = 1;
  int GRID_LAST_ROW = 1;
  int GRID_LAST_COLUMN = 1;
};

std::string cell_text(const Browser& b, int row, int column) {
  return app::MID(b.DIR_ENTRIES[static_cast<std::size_t>(row)], (column - 1) * 16 + 1, 16);
}

// Draws the listing and reads the grid back from the screen. False when it holds no name.
bool LIST_AND_READ_GRID(app::Program& p, Browser& b) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CSC(p, 1);
  b.BROWSE_ORDER = st.FILE_NAME;
  const auto entries = listing_entries(p.folder.anagram_files(), b.BROWSE_ORDER == "$$");
  const std::string text = listing_text(entries);
  // The listing file is a by-product kept for the user: a folder that cannot take it (read-only)
  // can still be browsed from the listing in memory.
  p.folder.write_file(LISTING_FILE, text, false);

  ListingGrid grid;
  const bool found = LISTING_READ_GRID(text, s, grid);
  b.DIR_ENTRIES = grid.DIR_ENTRIES;
  b.GRID_LAST_ROW = grid.GRID_LAST_ROW;
  b.GRID_LAST_COLUMN = grid.GRID_LAST_COLUMN;
  if (grid.used_rows > 0) app::CLE(p, grid.used_rows + 1, 1, 2);
  return found;
}

void BROWSER_HINTS(app::Program& p) {
  console::Screen& s = p.screen();
  app::CLE(p, 24, 1, 1);
  s.locate(20 + p.st.SAVE_MODE, 1);
  s.show_cursor(false);
  s.color(14, 0);
  s.print_line("Usa i tasti-cursore ◄ ► ↑ ↓ per spostare la selezione, poi:"_cp);
  if (p.st.SAVE_MODE == 0) s.print_line("---> Premi [INVIO] per caricare il file");
  s.print_line("---> Premi [CANC] per cancellare il file dal disco");
  s.print_line("---> Premi [HOME] per rinominare il file");
  s.print("      oppure premi [ESC] per tornare al menu precedente.");
}

void DRAW_SELECTION(app::Program& p, const Browser& b) {
  console::Screen& s = p.screen();
  app::CLE(p, b.GRID_ROW + 1, 1, 2);
  app::CLE(p, b.GRID_PREVIOUS_ROW + 1, 1, 2);
  s.locate(b.GRID_PREVIOUS_ROW + 1, 1);
  s.color(15, 0);
  s.print_line(b.DIR_ENTRIES[static_cast<std::size_t>(b.GRID_PREVIOUS_ROW)]);
  const std::string& slot = b.DIR_ENTRIES[static_cast<std::size_t>(b.GRID_ROW)];
  s.locate(b.GRID_ROW + 1, 1);
  s.print(app::LEFT(slot, (b.GRID_COLUMN - 1) * 16));
  s.color(4, 15);
  s.print(cell_text(b, b.GRID_ROW, b.GRID_COLUMN));
  s.color(15, 0);
  s.print(app::MID(slot, b.GRID_COLUMN * 16 + 1, 81 - 16 * b.GRID_COLUMN));
}

void BROWSER_DELETE(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CLE(p, 19, 6, 2);
  s.locate(20, 1);
  s.color(30, 0);
  s.print("IL FILE ");
  s.color(31, 0);
  s.print(app::UCASE(st.FILE_NAME));
  s.color(30, 0);
  s.print_line(" STA PER ESSERE CANCELLATO DAL DISCO !");
  s.color(14, 0);
  s.print_line("Premi [INVIO] per conferma, o [ESC] per annullare.");
  p.con.beep();
  do {
    app::KEY_WAIT(p);
  } while (st.LAST_KEY != console::KeyName::Enter && st.LAST_KEY != console::KeyName::Escape);
  if (st.LAST_KEY != console::KeyName::Enter) return;
  if (const int err = p.folder.remove(st.FILE_NAME)) {
    app::ERROR_TRAP(p, err, true);
    st.LAST_ERROR = 0;
    return;
  }
  st.FILE_COUNT = std::max(0, st.FILE_COUNT - 1);
  st.FOLDER_FULL = 0;
  st.NO_FILES = st.FILE_COUNT == 0 ? 1 : 0;
}

void BROWSER_RENAME(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CLE(p, 19, 6, 2);
  s.locate(20, 1);
  s.color(14, 0);
  s.print("Inserisci un nuovo nome per il file ");
  s.color(15, 0);
  s.print_line(app::UCASE(st.FILE_NAME));
  s.color(14, 0);
  s.print_line(" (<= 8 caratteri, senza spazi e SENZA estensione .ANA !)");
  s.print_line("oppure premi solo [INVIO] per tornare al menu precedente");
  for (;;) {
    // Only the answer row is cleared, so the hint above it stays readable.
    app::CLE(p, 23, 1, 1);
    s.locate(23, 1);
    s.show_cursor(true);
    s.cursor_shape(6, 7);
    s.print("? ");
    std::string NEW_FILE_NAME = p.con.line_input(console::kCols - 2);
    s.show_cursor(false);
    if (NEW_FILE_NAME.empty()) return;
    NAME_CHECK(st, NEW_FILE_NAME);
    if (st.NAME_ERROR == 1) {
      app::HEA(p, 24, "    Il nome è troppo lungo (> 8) !!    "_cp);
      continue;
    }
    if (st.NAME_ERROR == 2) {
      app::HEA(p, 24, "     Il nome contiene caratteri non consentiti !     ");
      continue;
    }
    NEW_FILE_NAME += ".ana";
    const int err = p.folder.rename_existing(st.FILE_NAME, NEW_FILE_NAME);
    if (err == 0) return;
    app::ERROR_TRAP(p, err, true);
    st.LAST_ERROR = 0;
    if (err != 58) return;
    app::CLE(p, 24, 1, 1);
  }
}

}  // namespace

void FILE_BROWSER(app::Program& p) {
  app::State& st = p.st;
  st.F1_PRESSED = 0;
  Browser b;
  for (;;) {
    if (!LIST_AND_READ_GRID(p, b)) {
      // The files went away from outside: the folder is treated as empty.
      st.FILE_COUNT = 0;
      st.NO_FILES = 1;
      st.FOLDER_FULL = 0;
      st.FILE_NAME = b.BROWSE_ORDER;
      return;
    }
    b.GRID_ROW = 1;
    b.GRID_COLUMN = 1;
    b.GRID_PREVIOUS_ROW = 1;
    BROWSER_HINTS(p);
    DRAW_SELECTION(p, b);
    bool relist = false;
    while (!relist) {
      app::KEY_WAIT(p);
      const console::Key key = st.LAST_KEY;
      if (key == console::KeyName::Left) {
        b.GRID_COLUMN = b.GRID_COLUMN == 1 ? 5 : b.GRID_COLUMN - 1;
        if (b.GRID_ROW == b.GRID_LAST_ROW && b.GRID_COLUMN > b.GRID_LAST_COLUMN)
          b.GRID_COLUMN = b.GRID_LAST_COLUMN;
        DRAW_SELECTION(p, b);
      } else if (key == console::KeyName::Right) {
        b.GRID_COLUMN += 1;
        if (b.GRID_COLUMN > 5 || (b.GRID_ROW == b.GRID_LAST_ROW && b.GRID_COLUMN > b.GRID_LAST_COLUMN))
          b.GRID_COLUMN = 1;
        DRAW_SELECTION(p, b);
      } else if (key == console::KeyName::Down) {
        if (b.GRID_ROW < b.GRID_LAST_ROW) {
          b.GRID_PREVIOUS_ROW = b.GRID_ROW;
          b.GRID_ROW += 1;
          if (b.GRID_ROW == b.GRID_LAST_ROW && b.GRID_COLUMN > b.GRID_LAST_COLUMN)
            b.GRID_COLUMN = b.GRID_LAST_COLUMN;
          DRAW_SELECTION(p, b);
        }
      } else if (key == console::KeyName::Up) {
        if (b.GRID_ROW > 1) {
          b.GRID_PREVIOUS_ROW = b.GRID_ROW;
          b.GRID_ROW -= 1;
          DRAW_SELECTION(p, b);
        }
      } else if ((key == console::KeyName::Enter && st.SAVE_MODE == 0) || key == console::KeyName::Delete ||
                 key == console::KeyName::Home) {
        std::string picked = platform::fold_case(app::LEFT(cell_text(b, b.GRID_ROW, b.GRID_COLUMN), 12));
        std::erase(picked, ' ');
        st.FILE_NAME = picked;
        if (key == console::KeyName::Enter) return;
        if (key == console::KeyName::Delete) {
          BROWSER_DELETE(p);
        } else {
          BROWSER_RENAME(p);
        }
        if (st.NO_FILES == 1) return;
        st.FILE_NAME = b.BROWSE_ORDER;
        relist = true;
      } else if (st.F1_PRESSED == 1 || key == console::KeyName::Escape) {
        return;
      }
    }
  }
}

}  // namespace files
