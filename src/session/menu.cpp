// The menu: the hint above it, the entries with the highlight, and the keys that move it.
#include "session/menu.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"

namespace session {

using namespace console::literals;

// Shows a list of entries under a hint line and returns the one chosen with ENTER.
// select_from_menu keeps a Menu on its stack and hands run_screen three callbacks: one paints the
// Menu with draw_menu, one waits for a key, and one passes the key to handle_key, which finds its
// row in kMenuKeys and lets that row move the selection or end the screen. An empty result tells
// the caller to draw its own screen again.
std::string_view menu_text(MenuText text) {
  switch (text) {
    case MenuText::NewPhrase: return "Nuova frase da anagrammare"_cp;
    case MenuText::LoadFile: return "Carica un file (*.ANA) dal disco"_cp;
    case MenuText::EndProgram: return "Fine programma !!"_cp;
    case MenuText::SavePhrase: return "Salva la frase in un file"_cp;
    case MenuText::AnagramPhrase: return "Anagramma la frase"_cp;
    case MenuText::ViewList: return "Visualizza la lista"_cp;
    case MenuText::ExportList: return "Esporta la lista in un file di testo"_cp;
    case MenuText::CreateList: return "Crea lista anagrammi"_cp;
    case MenuText::SaveList: return "Salva la lista in un file"_cp;
    case MenuText::AddToList: return "Aggiungi alla lista"_cp;
    case MenuText::AddToListAndFile: return "Aggiungi alla lista e al file"_cp;
    case MenuText::SamePhrase: return "Riparti con la stessa frase"_cp;
    case MenuText::RestartFromStart: return "Riparti dall'inizio"_cp;
    case MenuText::EditPhrase: return "Modifica la frase iniziale"_cp;
  }
  // Reached only with a value outside the enumerators; such an entry draws as a blank bar.
  return {};
}

namespace {

using console::KeyName;
using Row = KeyRow<Menu, std::optional<MenuText>>;

// The first row that matches wins, and a key in no row comes to Answer::Stay, so it changes
// nothing.
constexpr Row kMenuKeys[] = {
    {{KeyName::Down, KeyName::Up}, "[CURSOR ↓ ↑]"_cp, "sposta la selezione", Shown::HelpOnly,
     [](Menu& m, console::Key k) -> MenuOutcome {
       if (k == KeyName::Down) {
         m.selection.down();
       } else {
         m.selection.up();
       }
       // select_from_menu gives the runner no separate redraw, so this runs draw_menu again and
       // repaints the hint and every entry.
       return Answer::Redraw;
     }},
    {{KeyName::Enter}, "[INVIO]", "sceglie la voce", Shown::HelpOnly,
     [](Menu& m, console::Key) { return MenuOutcome::done(m.highlighted()); }},
    {{KeyName::F1}, "[F1]", "aiuto", Shown::HelpOnly,
     [](Menu& m, console::Key) { return MenuOutcome::help_then(m.help, std::nullopt); }},
    // The screen above the menu shows the folder as it was: it is drawn again.
    {{console::kFolderChanged}, "", "", Shown::HelpOnly,
     [](Menu& m, console::Key) { return m.shows_folder ? MenuOutcome::done(std::nullopt) : MenuOutcome(); }},
};

}  // namespace

MenuKeys menu_keys() { return kMenuKeys; }

MenuOutcome handle_key(Menu& menu, console::Key key) { return dispatch(menu_keys(), menu, key); }

namespace {

void draw_menu(Program& p, int row, const Menu& menu) {
  console::Screen& s = p.screen();
  // The hint sits two rows above the entries with one row between: for row 10 it is on row 8.
  s.locate(row - 2, 1);
  s.show_cursor(false);
  s.color(console::colors::kLabel);
  s.print_line("Sposta con i cursori ↓ ↑ e scegli con INVIO"_cp);
  s.locate(row, 1);
  s.show_cursor(false);
  for (std::size_t i = 0; i < menu.entries.size(); ++i) {
    if (static_cast<int>(i) == menu.selection.at) {
      s.color(console::colors::kSelection);
    } else {
      s.color(console::colors::kText);
    }
    s.print("   ");
    // Each entry is padded to 36 columns, so the highlight is a bar of one width.
    constexpr std::size_t kWidth = 36;
    constexpr std::string_view kBlanks = "                                    ";
    static_assert(kBlanks.size() == kWidth);
    const std::string_view text = std::string_view(menu_text(menu.entries[i])).substr(0, kWidth);
    s.print(text);
    // The cut to kWidth keeps text.size() at 36 or less, so this substr cannot throw: 26
    // characters get 10 blanks, 36 get none.
    s.print_line(kBlanks.substr(text.size()));
  }
}

}  // namespace

std::optional<MenuText> select_from_menu(Program& p, int row, const std::vector<MenuText>& entries,
                                         help::HelpPage help, bool shows_folder) {
  Menu menu{entries, help, shows_folder};
  return run_screen<std::optional<MenuText>>(
      p, {.draw = [&] { draw_menu(p, row, menu); },
          .on_key = [&](console::Key k) { return handle_key(menu, k); },
          .next_key = [&]() -> std::optional<console::Key> {
            // Built anew for each wait and destroyed when the wait returns, before the key is
            // handled.
            const console::FolderWatch watch(p.con, shows_folder);
            return p.con.wait_key();
          }});
}

}  // namespace session
