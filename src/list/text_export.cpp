// The text export: the phrase and the list as a plain text file named after the time of day.
#include <string>

#include "app/error_trap.h"
#include "list/list_screens.h"

namespace list {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// HH:MM:SS without its colons, then ".txt".
std::string export_name(const std::string& time_text) {
  std::string name;
  for (char c : time_text.substr(0, 8)) {
    if (c != ':') name += c;
  }
  return name + ".txt";
}

std::string export_bytes(const AnagramList& list, const std::string& date_text, const std::string& time_text) {
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  line("     FRASE DA ANAGRAMMARE:");
  line("");
  line(list.phrase);
  line("");
  line("     ANAGRAMMI OTTENUTI:" + console::Screen::number_cells(list.count()));
  line("");
  for (const std::string& entry : list.entries) line(entry);
  line("");
  line("    Lista creata il giorno " + date_text + " alle ore " + time_text);
  return out;
}

}  // namespace

void export_list(app::Program& p) {
  console::Screen& s = p.screen();
  app::clear_rows(p, 1, 1, console::RowWidth::Full);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(31, 1);
  s.print_line("ESPORTA LA LISTA COME FILE DI TESTO! ");
  s.color(15, 0);
  app::clear_rows(p, 24, 1, console::RowWidth::Full);
  app::show_message(p, 20, " IL NOME DEL FILE CORRISPONDERA' ALL'ORA CORRENTE  ");

  // One reading of the clock names the file and dates its last line, so the two always agree.
  const std::string time_text = p.clock.time_text();
  const std::string date_text = p.clock.date_text();
  const std::string name = export_name(time_text);
  // Through the temporary file: a failed write never leaves half a file, nor destroys an
  // earlier export of the same name.
  const platform::Status written =
      p.folder.save_replacing(name, platform::Match::AnyCase, export_bytes(p.session.list, date_text, time_text));
  if (!written.ok()) {
    app::report_failure(p, written);
    return;
  }
  app::show_message(p, 22, "  Lista salvata nel file " + name + " ! Premi un tasto   ");
  app::wait_key(p);
}

}  // namespace list
