// The text export: the phrase and the list as a plain text file named after the time of day.
#include <string>

#include "app/error_trap.h"
#include "list/list.h"

namespace list {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// HH:MM:SS without its colons, then ".txt".
std::string export_name(const std::string& time_text) {
  std::string name;
  for (char c : app::LEFT(time_text, 8)) {
    if (c != ':') name += c;
  }
  return name + ".txt";
}

std::string export_bytes(const app::State& st, const std::string& date_text, const std::string& time_text) {
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  line("     FRASE DA ANAGRAMMARE:");
  line("");
  line(st.ANAGRAM_LIST[0]);
  line("");
  line("     ANAGRAMMI OTTENUTI:" + console::Screen::number_cells(st.LIST_COUNT));
  line("");
  for (int n = 1; n <= st.LIST_COUNT; ++n) line(st.ANAGRAM_LIST[static_cast<std::size_t>(n)]);
  line("");
  line("    Lista creata il giorno " + date_text + " alle ore " + time_text);
  return out;
}

}  // namespace

void TEXT_EXPORT(app::Program& p) {
  console::Screen& s = p.screen();
  app::CLE(p, 1, 1, 1);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(31, 1);
  s.print_line("ESPORTA LA LISTA COME FILE DI TESTO! ");
  s.color(15, 0);
  app::CLE(p, 24, 1, 1);
  app::HEA(p, 20, " IL NOME DEL FILE CORRISPONDERA' ALL'ORA CORRENTE  ");

  // One reading of the clock names the file and dates its last line, so the two always agree.
  const std::string time_text = p.clock.time_text();
  const std::string date_text = p.clock.date_text();
  const std::string name = export_name(time_text);
  // Through the temporary file: a failed write never leaves half a file, nor destroys an
  // earlier export of the same name.
  if (const int err = p.folder.write_through(app::TEMP_FILE, name, export_bytes(p.st, date_text, time_text), true)) {
    app::ERROR_TRAP(p, err, true);
    return;
  }
  app::HEA(p, 22, "  Lista salvata nel file " + name + " ! Premi un tasto   ");
  app::KEY_WAIT(p);
}

}  // namespace list
