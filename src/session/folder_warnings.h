// The two warnings about the working folder: full at 90 anagram files, or holding none.
#pragma once

#include "session/program.h"

namespace session {

void show_folder_full_warning(Program& p, frame::RowWidth width = frame::RowWidth::Full);
void show_no_files_warning(Program& p, frame::RowWidth width = frame::RowWidth::Full);

// What row 25 says while a write waits long for another program's lock on the folder.
inline constexpr std::string_view kLockWaitNotice =
    "Attendo che un altro programma liberi la cartella... [ESC] per rinunciare";

// While it lives, a write that waits for another program's lock on the folder says so on row 25
// after a moment, and ESC gives the wait up (the write fails as a busy folder, nothing written);
// CTRL+C and the signals that end the program are answered at once meanwhile. Row 25 is as it
// was once the wait is over.
class LockWaitShown {
 public:
  explicit LockWaitShown(Program& p);
  ~LockWaitShown();
  LockWaitShown(const LockWaitShown&) = delete;
  LockWaitShown& operator=(const LockWaitShown&) = delete;

 private:
  void show();
  void take_away();
  bool pause(std::chrono::milliseconds limit);

  Program& p_;
  std::array<console::Cell, console::kCols> under_{};  // row 25 before the notice
  console::Cursor cursor_{};
  console::Colors colors_{};  // in force before the notice
};

}  // namespace session
