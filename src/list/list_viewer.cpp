// The list viewer: the phrase and the list eight entries to a page, with delete and resume.
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "files/files.h"
#include "help/help.h"
#include "list/list_screens.h"

namespace list {

using namespace console::literals;
using console::KeyName;

namespace {

constexpr int kPageSize = 8;

// What the viewer keeps while it is open.
struct Viewer {
  int page_first = 1;    // first entry of the page on view
  int page_last = 0;     // last entry the page may show
  int page_shown = 0;    // last entry actually shown
  int selected_row = 1;  // highlighted row of the page, 1-8
  bool double_spaced = false;
};

// Row 1 to 8 of an entry within its page.
int row_in_page(int n) {
  const int r = n % kPageSize;
  return r == 0 ? kPageSize : r;
}

// The highlighted entry's number, or 0 when the highlight stands on an empty row.
int highlighted(const Viewer& v) {
  const int n = v.page_first - 1 + v.selected_row;
  return (n >= 1 && n <= v.page_shown) ? n : 0;
}

void draw_heading(app::Program& p) {
  console::Screen& s = p.screen();
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(14, 0);
  s.print_line("Frase iniziale:");
}

void draw_frame(app::Program& p, Viewer& v) {
  app::clear_screen(p);
  v.selected_row = 1;
  console::Screen& s = p.screen();
  draw_heading(p);
  s.newline();
  s.color(15, 0);
  s.print_line(p.session.list.phrase);
  s.locate(23, 1);
  s.color(14, 0);
  s.print_line("[PAGE ↑/↓] Scorri la lista -  [CURSOR ↑/↓] Seleziona la frase"_cp);
  s.locate(24, 1);
  s.print("[CANC] Elimina la frase-  [INVIO] Carica anagramma parziale-  [ESC] Interrompi");
  s.color(15, 0);
}

void print_entry(app::Program& p, const std::string& entry, bool lit) {
  console::Screen& s = p.screen();
  const int bg = lit ? 15 : 0;
  s.color(lit ? 1 : 15, bg);
  const auto halves = split_partial(entry);
  if (!halves) {
    s.print(entry);
    return;
  }
  s.print(halves->anagram);
  s.print(" + ");
  s.color(4, bg);
  s.print(halves->residue);
}

void draw_page(app::Program& p, Viewer& v) {
  const AnagramList& list = p.session.list;
  v.page_shown = std::min(v.page_last, list.count());
  app::clear_rows(p, 5, 18, console::RowWidth::Full);
  console::Screen& s = p.screen();
  s.locate(5, 1);
  s.show_cursor(false);
  const auto label = [&s](std::string_view text) {
    s.color(14, 0);
    s.print(text);
  };
  const auto number = [&s](int n) {
    s.color(15, 0);
    s.print(console::Screen::number_cells(n));
  };
  label("Anagrammi trovati (completi o parziali):");
  number(list.count());
  label(". Lista dal n.");
  number(v.page_first);
  label(" al n.");
  number(v.page_shown);
  s.newline();
  s.newline();
  for (int n = v.page_first; n <= v.page_shown; ++n) {
    const int first_row = s.cursor().row;
    print_entry(p, list.entry(n), row_in_page(n) == v.selected_row);
    s.newline();
    // Double spacing gives each entry two rows; an entry that fills both by itself (it can hold
    // more blanks than the phrase) takes no empty row, so a page never runs past row 22.
    if (v.double_spaced && s.cursor().row - first_row < 2) s.newline();
  }
  s.color(15, 0);
}

}  // namespace

std::optional<PartialHalves> view_list(app::Program& p) {
  app::Session& session = p.session;
  const AnagramList& list = session.list;
  Viewer v;
  v.double_spaced = list.phrase.size() < 80;
  v.page_last = std::min(kPageSize, list.count());
  draw_frame(p, v);
  for (;;) {
    draw_page(p, v);
    const console::Key key = app::wait_key(p);
    // On the last page the highlight wraps round the rows it has.
    const bool last_page = v.page_shown == list.count();
    const int rows_on_last_page = row_in_page(v.page_shown);
    switch (key.name) {
      case KeyName::F1:
        help::show_help(p.con, help::HelpPage::ListViewer);
        draw_frame(p, v);
        break;
      case KeyName::PageDown:
        if (v.page_shown < list.count()) {
          v.page_first = v.page_last + 1;
          v.page_last += kPageSize;
          v.selected_row = 1;
        } else {
          p.con.beep();
        }
        break;
      case KeyName::PageUp:
        if (v.page_first >= kPageSize + 1) {
          v.page_last = v.page_first - 1;
          v.page_first = v.page_last - (kPageSize - 1);
          v.selected_row = 1;
        } else {
          p.con.beep();
        }
        break;
      case KeyName::Escape: return std::nullopt;
      case KeyName::Down:
        v.selected_row = v.selected_row == kPageSize ? 1 : v.selected_row + 1;
        if (last_page && v.selected_row > rows_on_last_page) v.selected_row = 1;
        break;
      case KeyName::Up:
        v.selected_row = v.selected_row == 1 ? kPageSize : v.selected_row - 1;
        if (last_page && v.selected_row == kPageSize) v.selected_row = rows_on_last_page;
        break;
      case KeyName::Enter:
        if (const int n = highlighted(v); n && is_partial(list.entry(n))) {
          return split_partial(list.entry(n));
        }
        break;
      case KeyName::Delete:
        if (const int n = highlighted(v)) {
          const AnagramList before = session.list;
          session.list.remove(n);
          if (session.tied() && !files::rewrite_file(p, before)) {
            // The file is as it was: so is the list, and the user may delete again or go on.
            session.list = before;
            // The failure was shown on row 1, where the heading stands: it goes with its key.
            app::clear_rows(p, 1, 1, console::RowWidth::Full);
            draw_heading(p);
          }
        }
        break;
      default: p.con.beep(); break;
    }
  }
}

}  // namespace list
