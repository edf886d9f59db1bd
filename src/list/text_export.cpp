// The text export: the phrase and the list as a plain text file named after the time of day.
#include <string>

#include "session/screen_runner.h"
#include "session/error_trap.h"
#include "console/cp437.h"
#include "list/list_screens.h"

namespace list {

using namespace console::literals;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// HH:MM:SS without its colons, then ".txt"; a second export in the same second (or a file of
// that name from another day, or the user's) gets "-2", "-3", ... after the time.
std::string export_name(const std::string& time_text, int tries) {
  std::string name;
  for (char c : time_text.substr(0, 8)) {
    if (c != ':') name += c;
  }
  if (tries > 1) name += "-" + std::to_string(tries);
  return name + ".txt";
}

constexpr int kExportTries = 99;

std::string export_bytes(const anagram_list::AnagramList& list, const std::string& date_text,
                         const std::string& time_text) {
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

void export_list(session::Program& p) {
  console::Screen& s = p.screen();
  frame::clear_rows(p.con, 1, 1, frame::RowWidth::Full);
  s.locate(1, 1);
  s.show_cursor(false);
  s.color(console::colors::kTitle);
  s.print_line("ESPORTA LA LISTA COME FILE DI TESTO! ");
  s.color(console::colors::kText);
  frame::clear_rows(p.con, 24, 1, frame::RowWidth::Full);
  frame::show_message(p.con, 20, " IL NOME DEL FILE CORRISPONDERA' ALL'ORA CORRENTE  ");

  // One reading of the clock names the file and dates its last line, so the two always agree.
  const std::string time_text = p.clock.time_text();
  const std::string date_text = p.clock.date_text();
  const std::string bytes = export_bytes(p.session.list, date_text, time_text);
  // A new file each time, never one that replaces another: the first free name that keeps the time.
  std::string name;
  platform::Status written;
  int tries = 0;
  do {
    name = export_name(time_text, ++tries);
    written = p.folder.save_new(name, bytes);
  } while (written.number == platform::kFileAlreadyExists && tries < kExportTries);
  if (!written.ok()) {
    session::report_failure(p, written);
    return;
  }
  if (tries == 1) {
    frame::show_message(p.con, 22, "  Lista salvata nel file " + name + " ! Premi un tasto   ");
  } else {
    frame::show_message(p.con, 22,
                        "  " + export_name(time_text, 1) +
                            std::string(" esiste già: lista salvata nel file "_cp) + name +
                            " ! Premi un tasto");
  }
  session::any_key(p);
}

}  // namespace list
