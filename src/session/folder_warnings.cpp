// The folder warnings, shown at start and by the save and load prompts, and the notice of a wait
// for another program's lock.
#include "session/folder_warnings.h"

#include <string>
#include <thread>

#include "console/cp437.h"

namespace session {

using namespace console::literals;

namespace {

constexpr std::string_view kHeading = "          ATTENZIONE !!          ";

void warning_text(Program& p, frame::RowWidth width) {
  frame::show_message(p.con, 15, kHeading, width);
  console::Screen& s = p.screen();
  s.locate(17, 1);
  s.show_cursor(false);
  s.color(console::colors::kLabel);
}

}  // namespace

void show_folder_full_warning(Program& p, frame::RowWidth width) {
  warning_text(p, width);
  console::Screen& s = p.screen();
  // 90 as a rule; more when files were copied in from outside.
  s.print_line("La cartella contiene attualmente " + std::to_string(p.session.folder.file_count) + " files di anagrammi");
  s.print_line("(massimo numero consentito). E' necessario cancellarne");
  s.print_line("qualcuno, o spostarlo in altra cartella, per poter salvare ");
  s.print_line("nuovi files !!!");
}

void show_no_files_warning(Program& p, frame::RowWidth width) {
  warning_text(p, width);
  // A folder deleted under the program holds no file either, but saying so would send the user
  // to look for files where there is no folder at all.
  if (p.folder.check().cause == platform::Cause::FolderGone) {
    p.screen().print_line("La cartella di lavoro non esiste più (ERRORE n. 75) !"_cp);
    p.screen().print_line("Per salvare o caricare files, riavvia il programma in una cartella esistente.");
    return;
  }
  p.screen().print_line("La cartella NON contiene alcun file di anagrammi (*.ANA) !");
}

LockWaitShown::LockWaitShown(Program& p) : p_(p) {
  p_.folder.set_lock_waiter({[this] { show(); }, [this](std::chrono::milliseconds limit) { return pause(limit); },
                             [this] { take_away(); }});
}

LockWaitShown::~LockWaitShown() { p_.folder.set_lock_waiter({}); }

void LockWaitShown::show() {
  console::Screen& s = p_.screen();
  for (int col = 1; col <= console::kCols; ++col) under_[static_cast<std::size_t>(col - 1)] = s.at(console::kRows, col);
  cursor_ = s.cursor();
  colors_ = s.colors();
  s.locate(console::kRows, 1);
  s.show_cursor(false);
  s.color(console::colors::kMessage);
  std::string row(kLockWaitNotice);
  row.resize(console::kCols, ' ');
  s.print(row);
  s.color(colors_);
}

void LockWaitShown::take_away() {
  console::Screen& s = p_.screen();
  for (int col = 1; col <= console::kCols; ++col) {
    const console::Cell& c = under_[static_cast<std::size_t>(col - 1)];
    s.locate(console::kRows, col);
    s.color(console::colors_of(c));
    s.print(std::string(1, static_cast<char>(c.ch)));
  }
  s.color(colors_);
  s.locate(cursor_.row, cursor_.col);
  s.cursor_shape(cursor_.shape);
  s.show_cursor(cursor_.visible);
}

bool LockWaitShown::pause(std::chrono::milliseconds limit) {
  // A console without a clock of its own (a scripted run) has no keys to spare for the wait.
  if (!p_.con.waits_for_time()) {
    std::this_thread::sleep_for(limit);
    return true;
  }
  // Other keys have nothing to act on while the write waits: they go.
  const std::optional<console::Key> key = p_.con.wait_key_for(limit);
  return !(key && *key == console::KeyName::Escape);
}

}  // namespace session
