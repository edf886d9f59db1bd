// The menu: the hint above it, the entries with the highlight, and the keys that move it.
#include "session/menu.h"

#include <string>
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

std::optional<MenuText> select_from_menu(Program& p, int row, const std::vector<MenuText>& items) {
  const std::size_t count = items.size();
  std::size_t chosen = 0;
  console::Screen& s = p.screen();
  for (;;) {
    s.locate(row - 2, 1);
    s.show_cursor(false);
    s.color(14, 0);
    s.print_line("Sposta con i cursori ↓ ↑ e scegli con INVIO"_cp);
    s.locate(row, 1);
    s.show_cursor(false);
    for (std::size_t i = 0; i < count; ++i) {
      if (i == chosen) {
        s.color(4, 15);
      } else {
        s.color(15, 0);
      }
      s.print("   ");
      // Each entry is padded to 36 columns, so the highlight is a bar of one width.
      std::string padded(menu_text(items[i]));
      padded.resize(36, ' ');
      s.print_line(padded);
    }
    for (;;) {
      const console::Key key = wait_key(p);
      if (key == console::KeyName::Down) {
        chosen = (chosen + 1) % count;
        break;
      }
      if (key == console::KeyName::Up) {
        chosen = (chosen + count - 1) % count;
        break;
      }
      if (key == console::KeyName::Enter) return items[chosen];
      if (key == console::KeyName::F1) return std::nullopt;
    }
  }
}

}  // namespace app
