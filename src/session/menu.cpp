// The menu: the hint above it, the entries with the highlight, and the keys that move it.
#include "session/menu.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"

namespace app {

using namespace console::literals;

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
  return {};
}

MenuAction handle_key(Menu& menu, console::Key key) {
  switch (key.name) {
    case console::KeyName::Down: menu.selection.down(); return MenuAction::Redraw;
    case console::KeyName::Up: menu.selection.up(); return MenuAction::Redraw;
    case console::KeyName::Enter: return MenuAction::Choose;
    case console::KeyName::F1: return MenuAction::Help;
    default: return MenuAction::Stay;
  }
}

namespace {

void draw_menu(Program& p, int row, const Menu& menu) {
  console::Screen& s = p.screen();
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
    s.print_line(kBlanks.substr(text.size()));
  }
}

}  // namespace

std::optional<MenuText> select_from_menu(Program& p, int row, const std::vector<MenuText>& entries,
                                         help::HelpPage help, bool shows_folder) {
  Menu menu{entries};
  draw_menu(p, row, menu);
  for (;;) {
    console::Key key;
    {
      const console::FolderWatch watch(p.con, shows_folder);
      key = wait_key(p);
    }
    // The screen above the menu shows the folder as it was: it is drawn again.
    if (shows_folder && key == console::kFolderChanged) {
      return std::nullopt;
    }
    switch (handle_key(menu, key)) {
      case MenuAction::Stay: break;
      case MenuAction::Redraw: draw_menu(p, row, menu); break;
      case MenuAction::Choose: return menu.highlighted();
      case MenuAction::Help: help::show_help(p.con, help); return std::nullopt;
    }
  }
}

}  // namespace app
