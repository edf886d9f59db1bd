// The anagram list: append, delete and the warnings shown when it holds 100 entries.
#include "list/list_model.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/cp437.h"

namespace list {

using namespace console::literals;

namespace {

constexpr int kCapacity = 100;

std::string& slot(app::State& st, int n) {
  return st.ANAGRAM_LIST[static_cast<std::size_t>(n)];
}

constexpr std::string_view kHeading = "      ATTENZIONE !!      ";
constexpr std::string_view kRestartNote = "Ripartendo con l'anagramma della STESSA frase, verrà"_cp;

// Prints pieces on a row from column 1: labels in yellow, the file name in bright white.
struct Piece {
  std::string_view text;
  bool value = false;
};

void warning_row(app::Program& p, int row, std::initializer_list<Piece> pieces) {
  console::Screen& s = p.screen();
  s.locate(row, 1);
  s.show_cursor(false);
  for (const Piece& piece : pieces) {
    s.color(piece.value ? 15 : 14, 0);
    s.print(piece.text);
  }
  s.color(15, 0);
}

// The two rows that warnings B and C share, from the given row on.
void new_list_rows(app::Program& p, int row, const std::string& name) {
  warning_row(p, row, {{kRestartNote}, {" creata una NUOVA lista,"}});
  warning_row(p, row + 1,
              {{"che non potrà essere salvata in "_cp}, {name, true}, {", ma in un NUOVO file!"}});
}

}  // namespace

void LIST_APPEND(app::Program& p) {
  app::State& st = p.st;
  // The menus never offer an append on a full list; refuse one anyway rather than write past
  // the last slot.
  if (st.LIST_COUNT >= kCapacity) return;
  st.LIST_COUNT += 1;
  slot(st, st.LIST_COUNT) = st.CURRENT_ANAGRAM;
  st.LIST_STATE = 2;
  if (st.FILE_STATE < 2) {
    app::HEA(p, 20, "   Lista aggiornata ! Premi un tasto   ");
    app::KEY_WAIT(p);
  }
}

void LIST_DELETE(app::State& st, int k) {
  if (k < 1 || k > st.LIST_COUNT) return;
  for (int j = k; j < st.LIST_COUNT; ++j) slot(st, j) = slot(st, j + 1);
  // The freed slot is cleared, so no stale entry lingers above the count.
  slot(st, st.LIST_COUNT).clear();
  st.LIST_COUNT -= 1;
}

void CAPACITY_WARNING_A(app::Program& p) {
  app::HEA(p, 15, kHeading);
  warning_row(p, 17, {{"La lista contiene 100 anagrammi (numero massimo)"}});
  warning_row(p, 18, {{"ed è necessario salvarla in un file !"_cp}});
  warning_row(p, 19, {{kRestartNote}, {" "}, {"creata una NUOVA lista."}});
}

void CAPACITY_WARNING_B(app::Program& p) {
  const std::string name = app::UCASE(p.st.FILE_NAME);
  app::HEA(p, 18, kHeading);
  warning_row(p, 20,
              {{"La lista e il file "}, {name, true}, {" contengono 100 anagrammi (numero massimo) !"}});
  new_list_rows(p, 21, name);
}

void CAPACITY_WARNING_C(app::Program& p) {
  const std::string name = app::UCASE(p.st.FILE_NAME);
  app::HEA(p, 18, kHeading);
  warning_row(p, 20, {{"Il file "}, {name, true}, {" contiene 100 anagrammi (numero massimo) !"}});
  new_list_rows(p, 21, name);
}

}  // namespace list
