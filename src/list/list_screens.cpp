// Adding to the list and the warnings shown when it holds 100 entries.
#include <initializer_list>
#include <string>
#include <string_view>

#include "session/screen_runner.h"
#include "console/cp437.h"
#include "list/list_screens.h"
#include "text/text.h"

namespace list {

using namespace console::literals;

namespace {

constexpr std::string_view kHeading = "      ATTENZIONE !!      ";
constexpr std::string_view kRestartNote = "Ripartendo con l'anagramma della STESSA frase, verrà"_cp;

// Prints pieces on a row from column 1: labels, and the file name as a value.
struct Piece {
  std::string_view text;
  bool value = false;
};

void warning_row(session::Program& p, int row, std::initializer_list<Piece> pieces) {
  console::Screen& s = p.screen();
  s.locate(row, 1);
  s.show_cursor(false);
  for (const Piece& piece : pieces) {
    s.color(piece.value ? console::colors::kText : console::colors::kLabel);
    s.print(piece.text);
  }
  s.color(console::colors::kText);
}

// The two rows that warnings B and C share, from the given row on.
void new_list_rows(session::Program& p, int row, const std::string& name) {
  warning_row(p, row, {{kRestartNote}, {" creata una NUOVA lista,"}});
  warning_row(p, row + 1, {{"che non potrà essere salvata in "_cp}, {name, true}, {", ma in un NUOVO file!"}});
}

}  // namespace

void add_to_list(session::Program& p, std::string entry) {
  session::Session& session = p.session;
  // The menus never offer an append on a full list; one is refused anyway.
  if (!session.list.append(std::move(entry))) return;
  session.list_file = session::add_current(session.list_file);
  frame::show_message(p.con, 20, "   Lista aggiornata ! Premi un tasto   ");
  session::any_key(p);
}

void show_capacity_warning_a(session::Program& p) {
  frame::show_message(p.con, 15, kHeading);
  warning_row(p, 17, {{"La lista contiene 100 anagrammi (numero massimo)"}});
  warning_row(p, 18, {{"ed è necessario salvarla in un file !"_cp}});
  warning_row(p, 19, {{kRestartNote}, {" "}, {"creata una NUOVA lista."}});
}

void show_capacity_warning_b(session::Program& p) {
  const std::string name = text::upper_case(p.session.file.name);
  frame::show_message(p.con, 18, kHeading);
  warning_row(p, 20, {{"La lista e il file "}, {name, true}, {" contengono 100 anagrammi (numero massimo) !"}});
  new_list_rows(p, 21, name);
}

void show_capacity_warning_c(session::Program& p) {
  const std::string name = text::upper_case(p.session.file.name);
  frame::show_message(p.con, 18, kHeading);
  warning_row(p, 20, {{"Il file "}, {name, true}, {" contiene 100 anagrammi (numero massimo) !"}});
  new_list_rows(p, 21, name);
}

}  // namespace list
