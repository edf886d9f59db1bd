// The list viewer: its pages and keys as data, and on screen the phrase and the list eight
// entries to a page, with delete and resume.
#include <algorithm>
#include <string>
#include <string_view>

#include "session/screen_runner.h"
#include "console/cp437.h"
#include "files/files.h"
#include "help/help.h"
#include "list/list_screens.h"
#include "list/list_viewer.h"

namespace list {

using namespace console::literals;
using console::KeyName;

namespace {

// Row 1 to 8 of an entry within its page.
int row_in_page(int n) {
  // The remainder is 0 for the last row, so it is turned back into 8: entry 8 gives 8, entry 9
  // gives 1 and entry 12 gives 4. An argument of 0 also gives 8.
  const int r = n % kViewerPageSize;
  return r == 0 ? kViewerPageSize : r;
}

}  // namespace

Viewer Viewer::of(const anagram_list::AnagramList& list) {
  Viewer v;
  // The entries start on row 7, so eight of them at two rows each end on row 22, just above the
  // key legend. A phrase of 80 characters or more gets single spacing, as its entries may need the
  // second row themselves.
  v.double_spaced = list.phrase.size() < 80;
  v.page_last = std::min(kViewerPageSize, list.count());
  return v;
}

// After paging, page_last is the end of a full page and may lie beyond the list: with 20 entries
// the third page runs from 17 to 24 and this gives 20.
int Viewer::page_shown(int count) const { return std::min(page_last, count); }

int Viewer::highlighted(int count) const {
  // selection.at counts from 0, so on the page that starts at 9 an at of 3 is entry 12. If the
  // list has only 11 entries, that row is empty and the result is 0.
  const int n = page_first + selection.at;
  return (n >= 1 && n <= page_shown(count)) ? n : 0;
}

namespace {

using session::Answer;
using session::Shown;
using Row = session::KeyRow<ViewerScreen, ViewerEnd>;

ViewerOutcome help_page(ViewerScreen& vs, console::Key) {
  // Only the row is reset; the page bounds stay, so the same page is on view after the help.
  vs.viewer.selection.at = 0;
  return ViewerOutcome::help(help::HelpPage::ListViewer);
}

ViewerOutcome turn_page(ViewerScreen& vs, console::Key key) {
  Viewer& v = vs.viewer;
  if (key == KeyName::PageDown) {
    if (v.page_shown(vs.list.count()) >= vs.list.count()) return Answer::Beep;
    // page_first must be taken from the old page_last before that moves on: 1-8 becomes 9-16. A
    // page_last cut short by a small list never gets here, because such a page already shows the
    // whole list and beeps.
    v.page_first = v.page_last + 1;
    v.page_last += kViewerPageSize;
  } else {
    if (v.page_first < kViewerPageSize + 1) return Answer::Beep;
    // Going back, the order is reversed: page_last comes from the old page_first, then page_first
    // from the new page_last, so 17-24 gives 16 and then 9.
    v.page_last = v.page_first - 1;
    v.page_first = v.page_last - (kViewerPageSize - 1);
  }
  v.selection.at = 0;
  return Answer::Redraw;
}

// The wrap relies on selection.count, which handle_key sets before it dispatches the key.
ViewerOutcome move(ViewerScreen& vs, console::Key key) {
  if (key == KeyName::Down) {
    vs.viewer.selection.down();
  } else {
    vs.viewer.selection.up();
  }
  return Answer::Redraw;
}

ViewerOutcome resume(ViewerScreen& vs, console::Key) {
  // The outcome carries no entry number: view_list asks for the highlighted entry again, so the
  // selection must not change here. A complete entry or an empty row just redraws.
  const int n = vs.viewer.highlighted(vs.list.count());
  return n && anagram_list::is_partial(vs.list.entry(n)) ? ViewerOutcome::done(ViewerEnd::Resume)
                                                         : ViewerOutcome(Answer::Redraw);
}

// The list is const here, so this only asks for the deletion; view_list carries it out.
ViewerOutcome erase(ViewerScreen& vs, console::Key) {
  return vs.viewer.highlighted(vs.list.count()) ? ViewerOutcome::done(ViewerEnd::Delete) : ViewerOutcome(Answer::Redraw);
}

ViewerOutcome close(ViewerScreen&, console::Key) { return ViewerOutcome::done(ViewerEnd::Closed); }

using namespace console::literals;

const Row kViewerKeys[] = {
    {{KeyName::PageUp, KeyName::PageDown}, "[PAGE ↑/↓]"_cp, "Scorri la lista", Shown::HelpOnly, turn_page},
    {{KeyName::Up, KeyName::Down}, "[CURSOR ↑/↓]"_cp, "Seleziona la frase", Shown::HelpOnly, move},
    {{KeyName::Delete}, "[CANC]", "Elimina la frase", Shown::HelpOnly, erase},
    {{KeyName::Enter}, "[INVIO]", "Carica anagramma parziale", Shown::HelpOnly, resume},
    {{KeyName::Escape}, "[ESC]", "Interrompi", Shown::HelpOnly, close},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::HelpOnly, help_page},
};

}  // namespace

ViewerKeys viewer_keys() { return kViewerKeys; }

ViewerOutcome handle_key(Viewer& v, const anagram_list::AnagramList& list, console::Key key) {
  // This is worked out at each key because a deletion changes the count. With 20 entries the third
  // page wraps over 4 rows; with an empty list the count becomes 8, never 0.
  const int shown = v.page_shown(list.count());
  // On the last page the highlight goes round the rows it has.
  v.selection.count = shown == list.count() ? row_in_page(shown) : kViewerPageSize;
  ViewerScreen vs{v, list};
  return session::dispatch(viewer_keys(), vs, key, ViewerOutcome(Answer::Beep));
}

namespace {

void draw_heading(session::Program& p) {
  console::Screen& s = p.screen();
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(console::colors::kLabel);
  s.print_line("Frase iniziale:");
}

void draw_frame(session::Program& p) {
  frame::clear_screen(p.con);
  console::Screen& s = p.screen();
  draw_heading(p);
  s.newline();
  s.color(console::colors::kText);
  s.print_line(p.session.list.phrase);
  s.locate(23, 1);
  s.color(console::colors::kLabel);
  s.print_line("[PAGE ↑/↓] Scorri la lista -  [CURSOR ↑/↓] Seleziona la frase"_cp);
  s.locate(24, 1);
  s.print("[CANC] Elimina la frase-  [INVIO] Carica anagramma parziale-  [ESC] Interrompi");
  s.color(console::colors::kText);
}

void print_entry(session::Program& p, const std::string& entry, bool lit) {
  console::Screen& s = p.screen();
  s.color(lit ? console::colors::kListEntryLit : console::colors::kText);
  // An entry that does not split is printed whole in one colour; otherwise the residue gets a
  // colour of its own, lit or not.
  const auto halves = anagram_list::split_partial(entry);
  if (!halves) {
    s.print(entry);
    return;
  }
  s.print(halves->anagram);
  s.print(" + ");
  s.color(lit ? console::colors::kListResidueLit : console::colors::kResidue);
  s.print(halves->residue);
}

void draw_page(session::Program& p, const Viewer& v) {
  const anagram_list::AnagramList& list = p.session.list;
  const int shown = v.page_shown(list.count());
  // Eighteen rows from row 5 reach row 22, so the phrase above and the key legend below survive a
  // page redraw.
  frame::clear_rows(p.con, 5, 18, frame::RowWidth::Full);
  console::Screen& s = p.screen();
  s.locate(5, 1);
  s.show_cursor(false);
  const auto label = [&s](std::string_view text) {
    s.color(console::colors::kLabel);
    s.print(text);
  };
  const auto number = [&s](int n) {
    s.color(console::colors::kText);
    s.print(console::Screen::number_cells(n));
  };
  label("Anagrammi trovati (completi o parziali):");
  number(list.count());
  label(". Lista dal n.");
  number(v.page_first);
  label(" al n.");
  number(shown);
  s.newline();
  s.newline();
  for (int n = v.page_first; n <= shown; ++n) {
    const int first_row = s.cursor().row;
    print_entry(p, list.entry(n), row_in_page(n) == v.selection.at + 1);
    s.newline();
    // Double spacing gives each entry two rows; an entry that fills both by itself (it can hold
    // more blanks than the phrase) takes no empty row, so a page never runs past row 22.
    if (v.double_spaced && s.cursor().row - first_row < 2) s.newline();
  }
  s.color(console::colors::kText);
}

}  // namespace

// The frame is drawn once, then each turn of the loop draws the page and runs the keys until one
// ends them. Closed and Resume return, while Delete goes round again. The viewer is created
// outside the loop, so the page and the row are kept after a deletion.
std::optional<anagram_list::PartialHalves> view_list(session::Program& p) {
  session::Session& session = p.session;
  Viewer v = Viewer::of(session.list);
  // The highlighted entry is the one a copy takes.
  const console::OfferedAnagram offer(p.con, [&session, &v] {
    const int n = v.highlighted(session.list.count());
    return n >= 1 ? session.list.entry(n) : std::string();
  });
  // The runner does not draw on opening because the loop has just drawn the page, on the first
  // turn as after a deletion.
  session::ScreenRunner<ViewerEnd> runner(
      p, {.draw =
              [&] {
                draw_frame(p);
                draw_page(p, v);
              },
          .redraw = [&] { draw_page(p, v); },
          .on_key = [&](console::Key k) { return handle_key(v, session.list, k); },
          .draw_on_open = false});
  draw_frame(p);
  for (;;) {
    draw_page(p, v);
    switch (runner.run()) {
      case ViewerEnd::Closed: return std::nullopt;
      case ViewerEnd::Resume:
        return anagram_list::split_partial(session.list.entry(v.highlighted(session.list.count())));
      case ViewerEnd::Delete: {
        // The copy has to be taken before the removal: it is handed to rewrite_file and is what
        // the list is restored from if that fails. With no tied file nothing is written and the
        // removal stands.
        const anagram_list::AnagramList before = session.list;
        session.list.remove(v.highlighted(session.list.count()));
        if (session.tied() && !files::rewrite_file(p, before)) {
          // The file is as it was: so is the list, and the user may delete again or go on.
          session.list = before;
          // The failure was shown on row 1, where the heading stands: it goes with its key.
          frame::clear_rows(p.con, 1, 1, frame::RowWidth::Full);
          draw_heading(p);
        }
        break;
      }
    }
  }
}

}  // namespace list
