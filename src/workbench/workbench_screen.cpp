// What the workbench draws: the residue rows, the anagram rows, the phrase row and the key help.
#include "workbench/workbench_screen.h"

#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"
#include "workbench/edit_operations.h"
#include "workbench/residue_tools.h"

namespace workbench {

using namespace console::literals;

namespace {

// Draws the workbench's parts from the shared program state, each at its own fixed rows, so that a
// key redraws only what it changed. Drawing also writes state: the anagram row sets the cursor
// place the key loop then uses, and the residue rows can switch the mode. Deletions run through
// here too, as the placing of an empty text followed by the residue update.
constexpr int kAnagramRow = 6;

// The first row is printed in the title colours, the other fourteen in text_fg on background 0.
struct KeyHelpBox {
  int title_fg;
  int title_bg;
  int text_fg;
  std::string_view rows[15];  // rows 10 to 24
};

// The empty second row keeps this box at fifteen, so that its last text still lands on row 24.
constexpr KeyHelpBox kSwapMoveBox = {
    4,
    15,
    12,
    {
        "Tasti in modo SCAMBIA/SPOSTA"_cp,
        ""_cp,
        "LETTERE     scambia puntato con residuo"_cp,
        "[PAGE ↑]  mostra/nascondi la frase iniziale"_cp,
        "[PAGE ↓]  switch vocali+consonanti"_cp,
        "[CURSOR◄ ►] sposta il cursore"_cp,
        "[CTRL]+◄ ►  sposta la lettera puntata"_cp,
        "[HOME]      cursore a inizio riga"_cp,
        "[END]       cursore a fine riga"_cp,
        "[INVIO]     riparti con la STESSA frase"_cp,
        "[CTRL+INVIO] modifica la frase"_cp,
        "[ESC]       break (o anagramma parziale)"_cp,
        "[CURSOR ↓]  rimescola il residuo"_cp,
        "[CURSOR ↑]  residuo in ordine alfabetico"_cp,
        "[INS]  passa al modo INSERT/CANC"_cp,
    },
};

constexpr KeyHelpBox kInsertDeleteBox = {
    1,
    15,
    11,
    {
        "Tasti in modo INSERT/CANC"_cp,
        "LETTERE/[SPACE] inserisci lettera/spazio"_cp,
        "[PAGE ↑]  mostra/nascondi la frase iniziale"_cp,
        "[PAGE ↓]  switch vocali+consonanti"_cp,
        "[CURSOR◄ ►] sposta il cursore"_cp,
        "[CANC]      cancella DOPO il cursore"_cp,
        "[BACKSPACE] cancella PRIMA del cursore"_cp,
        "[HOME]      cursore a inizio riga"_cp,
        "[END]       cursore a fine riga"_cp,
        "[INVIO]     riparti con la STESSA frase"_cp,
        "[CTRL+INVIO] modifica la frase"_cp,
        "[ESC]       break (o anagramma parziale)"_cp,
        "[CURSOR ↓]  rimescola il residuo"_cp,
        "[CURSOR ↑]  residuo in ordine alfabetico"_cp,
        "[INS]  passa al modo SCAMBIA/SPOSTA"_cp,
    },
};

}  // namespace

void SHOW_RESIDUE(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CLE(p, 3, 2, 1);
  // Judged by the last key, not by the residue: switching the split view after a sort redraws it
  // in the ordinary colours.
  const bool just_sorted = st.LAST_KEY == console::KeyName::Up;
  if (st.SPLIT_VIEW) {
    SPLIT_RESIDUE(st);
    s.color(just_sorted ? 10 : 12, 0);
    s.locate(3, 1);
    s.print_line(st.RESIDUE_VOWELS);
    s.color(just_sorted ? 10 : 15, 0);
    s.locate(4, 1);
    s.print_line(st.RESIDUE_CONSONANTS);
  } else {
    s.color(just_sorted ? 10 : 15, 0);
    s.locate(3, 1);
    s.print_line(st.RESIDUE);
  }
  // Swap mode needs a letter to point at, so an empty anagram goes back to insert mode;
  // CLASSIFY_KEY likewise refuses INSERT while it is empty.
  if (st.ANAGRAM_LENGTH == 0) st.INSERT_MODE = 1;
}

void SHOW_KEY_HELP(app::Program& p) {
  console::Screen& s = p.screen();
  app::CLE(p, 10, 15, 2);
  const KeyHelpBox& box = p.st.INSERT_MODE ? kInsertDeleteBox : kSwapMoveBox;
  s.locate(10, 1);
  s.color(box.title_fg, box.title_bg);
  s.print_line(box.rows[0]);
  s.color(box.text_fg, 0);
  for (int i = 1; i < 14; ++i) s.print_line(box.rows[i]);
  // Row 24 takes no line end, or rows 1 to 24 would scroll.
  s.print(box.rows[14]);
}

void SHOW_PHRASE_ROW(app::Program& p) {
  console::Screen& s = p.screen();
  s.locate(1, 1);
  if (p.st.SHOW_PHRASE) {
    s.print(p.st.PHRASE);
  } else {
    // A phrase of more than 80 characters runs on into row 2, so both rows are blanked.
    app::CLE(p, 1, 2, 1);
  }
}

void SHOW_ANAGRAM_ROW(app::Program& p) {
  app::State& st = p.st;
  console::Screen& s = p.screen();
  app::CLE(p, kAnagramRow, 2, st.CLEAR_WIDTH);
  st.CURSOR_ROW = kAnagramRow;
  st.CURSOR_COLUMN = st.CURSOR_POS + 1;
  // Position 79 gives column 80 on row 6; position 80 gives 81, hence column 1 on row 7. One
  // subtraction serves positions up to 159.
  if (st.CURSOR_COLUMN > 80) {
    st.CURSOR_COLUMN -= 80;
    st.CURSOR_ROW = kAnagramRow + 1;
  }
  s.locate(kAnagramRow, 1);
  s.color(14, 0);
  // One text from column 1, so that it wraps at column 80 exactly where the cursor counts on
  // row 7; printed in pieces, a piece that does not fit would jump whole to the next row.
  s.print_line(app::LEFT(st.CURRENT_ANAGRAM, st.CURSOR_POS) +
               app::EMPTY_MARKS[static_cast<std::size_t>(st.INSERT_MODE)] +
               app::RIGHT(st.CURRENT_ANAGRAM, st.ANAGRAM_LENGTH - st.CURSOR_POS));
}

void UPDATE_RESIDUE(app::Program& p) {
  if (take_and_release(p.st)) SHOW_RESIDUE(p);
}

// The caller clears the cut flags and moves CURSOR_POS back only after this returns. The residue
// update directly follows the placing, as for a letter key, and the tidying comes last.
void DELETE_CHAR(app::Program& p) {
  PLACE_CHAR(p.st, "");
  UPDATE_RESIDUE(p);
  TIDY_ANAGRAM(p.st);
}

}  // namespace workbench
