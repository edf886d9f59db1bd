// MENU_SELECT: arrows move the highlight round the entries, ENTER or F1 return.
#include "app/menu.h"

#include "console/cp437.h"
#include "console/keys.h"

namespace app {

using namespace console::literals;

// Keeps the numbered menu texts, builds a menu from them and runs it at the keyboard.
// FILL_MENU_TEXTS must come before SET_MENU, which copies texts into MENU_ITEMS, and the caller
// sets MENU_ROW and MENU_CHOICE before MENU_SELECT. The result stays in State, where F1_PRESSED
// tells a call for help from a choice.
void FILL_MENU_TEXTS(State& st) {
  static constexpr std::string_view texts[] = {
      "Nuova frase da anagrammare"_cp,
      "Carica un file (*.ANA) dal disco"_cp,
      "Fine programma !!"_cp,
      "Salva la frase in un file"_cp,
      "Anagramma la frase"_cp,
      "Visualizza la lista"_cp,
      "Esporta la lista in un file di testo"_cp,
      "Crea lista anagrammi"_cp,
      "Salva la lista in un file"_cp,
      "Aggiungi alla lista"_cp,
      "Aggiungi alla lista e al file"_cp,
      "Riparti con la stessa frase"_cp,
      "Riparti dall'inizio"_cp,
      "Modifica la frase iniziale"_cp,
  };
  // Index 0 goes to slot 1, so the order of the array fixes the numbers callers use: "Visualizza
  // la lista" at index 5 is text 6.
  for (std::size_t i = 0; i < std::size(texts); ++i) st.MENU_TEXTS[i + 1] = std::string(texts[i]);
}

void SET_MENU(State& st, std::initializer_list<int> text_numbers) {
  int n = 0;
  // Items also count from 1, so the 11 slots of MENU_ITEMS hold at most 10 entries.
  for (int t : text_numbers) st.MENU_ITEMS[static_cast<std::size_t>(++n)] = st.MENU_TEXTS[static_cast<std::size_t>(t)];
  st.MENU_COUNT = n;
}

void MENU_SELECT(Program& p) {
  State& st = p.st;
  console::Screen& s = p.screen();
  // Each move of the highlight redraws the whole menu; the inner loop swallows other keys without
  // redrawing.
  for (;;) {
    s.locate(st.MENU_ROW - 2, 1);
    s.show_cursor(false);
    s.color(14, 0);
    s.print_line("Sposta con i cursori ↓ ↑ e scegli con INVIO"_cp);
    s.locate(st.MENU_ROW, 1);
    s.show_cursor(false);
    for (int i = 1; i <= st.MENU_COUNT; ++i) {
      if (i == st.MENU_CHOICE) {
        s.color(4, 15);
      } else {
        s.color(15, 0);
      }
      s.print("   ");
      // Padded and then cut to 36, so the highlight bar is equally wide for short and long texts.
      s.print_line(LEFT(st.MENU_ITEMS[static_cast<std::size_t>(i)] + console::BLANK_ROWS[0], 36));
    }
    for (;;) {
      KEY_WAIT(p);
      if (st.LAST_KEY == console::KeyName::Down) {
        // Wraps round: in a menu of 4, Down on entry 4 goes to 1, and Up on entry 1 goes to 4.
        st.MENU_CHOICE = (st.MENU_CHOICE == st.MENU_COUNT) ? 1 : st.MENU_CHOICE + 1;
        break;
      }
      if (st.LAST_KEY == console::KeyName::Up) {
        st.MENU_CHOICE = (st.MENU_CHOICE == 1) ? st.MENU_COUNT : st.MENU_CHOICE - 1;
        break;
      }
      if (st.LAST_KEY == console::KeyName::Enter || st.F1_PRESSED) return;
    }
  }
}

}  // namespace app
