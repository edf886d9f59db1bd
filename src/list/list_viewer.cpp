// The list viewer: the phrase and the list eight entries to a page, with delete and resume.
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"
#include "files/files.h"
#include "help/help.h"
#include "list/list.h"
#include "list/list_model.h"
#include "workbench/workbench.h"

namespace list {

using namespace console::literals;

namespace {

constexpr int kPageSize = 8;
constexpr int kHelpPage = 7;

// What the viewer keeps while it is open.
struct Viewer {
  int PAGE_FIRST = 1;    // first entry of the page on view
  int PAGE_LAST = 0;     // last slot the page may show
  int PAGE_SHOWN = 0;    // last entry actually shown
  int SELECTED_ROW = 1;  // highlighted row of the page, 1-8
  bool DOUBLE_SPACED = false;
};

bool is_partial(const std::string& entry) {
  return entry.find('+') != std::string::npos;
}

// Row 1 to 8 of an entry within its page.
int row_in_page(int n) {
  const int r = n % kPageSize;
  return r == 0 ? kPageSize : r;
}

// The highlighted entry's number, or 0 when the highlight stands on an empty row.
int highlighted(const Viewer& v) {
  const int n = v.PAGE_FIRST - 1 + v.SELECTED_ROW;
  return (n >= 1 && n <= v.PAGE_SHOWN) ? n : 0;
}

void draw_frame(app::Program& p, Viewer& v) {
  app::CSC(p, 1);
  v.SELECTED_ROW = 1;
  console::Screen& s = p.screen();
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(14, 0);
  s.print_line("Frase iniziale:");
  s.newline();
  s.color(15, 0);
  s.print_line(p.st.ANAGRAM_LIST[0]);
  s.locate(23, 1);
  s.color(14, 0);
  s.print_line("[PAGE ↑/↓] Scorri la lista -  [CURSOR ↑/↓] Seleziona la frase"_cp);
  s.locate(24, 1);
  s.print("[CANC] Elimina la frase-  [INVIO] Carica anagramma parziale-  [ESC] Interrompi");
  s.color(15, 0);
}

void print_entry(app::Program& p, const std::string& entry, bool lit) {
  console::Screen& s = p.screen();
  const int fg = lit ? 1 : 15;
  const int bg = lit ? 15 : 0;
  s.color(fg, bg);
  // Cut apart without touching PARTIAL_ANAGRAM and PARTIAL_RESIDUE: they belong to the
  // completion screen the viewer may have been opened from.
  const auto halves = workbench::split_partial(entry);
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
  const app::State& st = p.st;
  v.PAGE_SHOWN = v.PAGE_LAST > st.LIST_COUNT ? st.LIST_COUNT : v.PAGE_LAST;
  app::CLE(p, 5, 18, 1);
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
  number(st.LIST_COUNT);
  label(". Lista dal n.");
  number(v.PAGE_FIRST);
  label(" al n.");
  number(v.PAGE_SHOWN);
  s.newline();
  s.newline();
  for (int n = v.PAGE_FIRST; n <= v.PAGE_LAST && n <= st.LIST_COUNT; ++n) {
    const int first_row = s.cursor().row;
    print_entry(p, st.ANAGRAM_LIST[static_cast<std::size_t>(n)], row_in_page(n) == v.SELECTED_ROW);
    s.newline();
    // Double spacing gives each entry two rows; an entry that fills both by itself (it can hold
    // more blanks than the phrase) takes no empty row, so a page never runs past row 22.
    if (v.DOUBLE_SPACED && s.cursor().row - first_row < 2) s.newline();
  }
  s.color(15, 0);
}

// The row count of the last page, for the highlight to wrap round on it.
int rows_on_last_page(const Viewer& v) {
  return row_in_page(v.PAGE_SHOWN);
}

}  // namespace

void LIST_VIEWER(app::Program& p) {
  app::State& st = p.st;
  st.PARTIAL_RESUME = 0;
  Viewer v;
  v.DOUBLE_SPACED = st.ANAGRAM_LIST[0].size() < 80;
  v.PAGE_FIRST = 1;
  v.PAGE_LAST = st.LIST_COUNT > kPageSize ? kPageSize : st.LIST_COUNT;
  draw_frame(p, v);
  for (;;) {
    draw_page(p, v);
    app::KEY_WAIT(p);
    if (st.F1_PRESSED) {
      help::HELP(p.con, kHelpPage);
      draw_frame(p, v);
      continue;
    }
    const console::Key key = st.LAST_KEY;
    if (key == console::KeyName::PageDown && v.PAGE_SHOWN < st.LIST_COUNT) {
      v.PAGE_FIRST = v.PAGE_LAST + 1;
      v.PAGE_LAST += kPageSize;
      v.SELECTED_ROW = 1;
    } else if (key == console::KeyName::PageUp && v.PAGE_FIRST >= kPageSize + 1) {
      v.PAGE_LAST = v.PAGE_FIRST - 1;
      v.PAGE_FIRST = v.PAGE_LAST - (kPageSize - 1);
      v.SELECTED_ROW = 1;
    } else if (key == console::KeyName::Escape) {
      return;
    } else if (key == console::KeyName::Down) {
      v.SELECTED_ROW = v.SELECTED_ROW == kPageSize ? 1 : v.SELECTED_ROW + 1;
      if (v.PAGE_SHOWN == st.LIST_COUNT && v.SELECTED_ROW > rows_on_last_page(v)) v.SELECTED_ROW = 1;
    } else if (key == console::KeyName::Up) {
      v.SELECTED_ROW = v.SELECTED_ROW == 1 ? kPageSize : v.SELECTED_ROW - 1;
      if (v.PAGE_SHOWN == st.LIST_COUNT && v.SELECTED_ROW == kPageSize) v.SELECTED_ROW = rows_on_last_page(v);
    } else if (key == console::KeyName::Enter) {
      const int n = highlighted(v);
      const std::string entry = n ? st.ANAGRAM_LIST[static_cast<std::size_t>(n)] : std::string();
      if (n && is_partial(entry)) {
        workbench::SPLIT_PARTIAL_ENTRY(st, entry);
        st.PARTIAL_RESUME = 1;
        if (st.FILE_STATE == 2) st.FILE_STATE = 1;
        return;
      }
    } else if (key == console::KeyName::Delete) {
      if (const int n = highlighted(v)) {
        LIST_DELETE(st, n);
        if (st.FILE_STATE != 0) files::REWRITE_FILE(p);
      }
    } else {
      p.con.beep();
    }
  }
}

}  // namespace list
