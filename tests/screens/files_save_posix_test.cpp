// A save into a folder without write permission, by POSIX permission bits, and one that waits
// for another program's lock on the folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "files/files.h"
#include "support/files_support.h"
#include "support/list_support.h"
#include "session/folder_warnings.h"

using files_support::Snaps;
using testing_support::Harness;
using namespace console;

TEST(SaveList, AReadOnlyFolderShowsTheErrorAndAsksAgain) {
  Harness h;
  files_support::prepare(h);
  files_support::three_line_list(h.session);
  ::chmod(h.dir.path().c_str(), 0555);
  if (::access(h.dir.path().c_str(), W_OK) == 0)
    GTEST_SKIP() << "running as root: chmod does not stop writes";
  // "prova" and Enter are keys 0 to 5; "x" is key 6 and closes the error.
  h.type("prova").key(KeyName::Enter).type("x");
  Snaps snaps(h, {6, 7});
  // False is the expected result: after the error the save is still at its prompt, waiting for a
  // key beyond the script.
  EXPECT_FALSE(testing_support::returns([&] { files::save_list(h.p); }));
  EXPECT_EQ(snaps.trimmed(6, 1), "ERRORE n. 70  !!");
  EXPECT_EQ(snaps.trimmed(7, 12), "?");
  // The failed save must leave no file behind, not even a temporary one.
  EXPECT_TRUE(h.dir.names().empty());
  EXPECT_EQ(h.session.list.count(), 2);
}

namespace {

// Another program's hold on the folder's lock: flock on the folder, as every copy of the program
// takes it, through a descriptor of its own.
class LockHolder {
 public:
  explicit LockHolder(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~LockHolder() { ::close(fd_); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  int fd_;
};

// A user at a console with a clock: the scripted keys as they come, and, while a write waits for
// the lock, nothing until the notice is on row 25, then the answer (ESC, or an end of the
// program as CTRL+C or SIGTERM give it).
class WaitingUser : public ScriptedConsole {
 public:
  enum class Answer { Escape, CtrlC, Sigterm };
  explicit WaitingUser(Answer answer) : answer_(answer) {}

  bool waits_for_time() const override { return true; }
  std::optional<Key> wait_key_for(std::chrono::milliseconds limit) override {
    const std::string bottom = screen().row_text(kRows);
    if (bottom.find("[ESC]") == std::string::npos) {
      std::this_thread::sleep_for(limit);
      return std::nullopt;
    }
    notice = bottom;
    switch (answer_) {
      case Answer::Escape: return Key(KeyName::Escape);
      case Answer::CtrlC: throw ProgramEnded{ProgramEnded::Why::Interrupted, 130, 2};
      case Answer::Sigterm: throw ProgramEnded{ProgramEnded::Why::Signalled, 143, 15};
    }
    return std::nullopt;
  }

  std::string notice;  // row 25 as the user answered

 private:
  Answer answer_;
};

}  // namespace

// A save while another program holds the folder's lock: row 25 says what is waited for and that
// ESC gives up. ESC: nothing is written, the list stays, the busy folder is told and row 25 is
// as before; CTRL+C or SIGTERM end the program there and then, leaving nothing behind.
TEST(SaveList, AWaitForAnotherProgramsLockIsShownAndAnswered) {
  for (const WaitingUser::Answer answer : {WaitingUser::Answer::Escape, WaitingUser::Answer::CtrlC, WaitingUser::Answer::Sigterm}) {
    SCOPED_TRACE(static_cast<int>(answer));
    Harness h;
    files_support::prepare(h);
    files_support::three_line_list(h.session);
    WaitingUser user(answer);
    session::Program p{h.session, user, h.folder, h.clock, h.random, h.dictionary};
    const session::LockWaitShown shown(p);
    h.folder.set_lock_wait(std::chrono::hours(1), std::chrono::milliseconds(0));
    user.type("prova");
    user.add_key(KeyName::Enter);
    user.type("x");
    std::optional<console::Screen> told;
    user.on_wait = [&] {
      if (user.keys_read() == 6 && !told) told = user.screen();
    };
    LockHolder holder(h.dir.path());
    std::optional<ProgramEnded> ended;
    try {
      testing_support::returns([&] { files::save_list(p); });
    } catch (const ProgramEnded& e) {
      ended = e;
    }
    EXPECT_EQ(console::cp437_to_utf8(user.notice),
              "Attendo che un altro programma liberi la cartella... [ESC] per rinunciare       ");
    EXPECT_TRUE(h.dir.names().empty());
    EXPECT_EQ(h.session.list.count(), 2);
    EXPECT_FALSE(h.session.tied());
    if (answer != WaitingUser::Answer::Escape) {
      ASSERT_TRUE(ended.has_value());
      EXPECT_EQ(ended->exit_code, answer == WaitingUser::Answer::CtrlC ? 130 : 143);
      continue;
    }
    EXPECT_FALSE(ended.has_value());
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(console::cp437_to_utf8(told->row_text(1)),
              "ERRORE n. 70  !! la cartella è occupata da un altro programma. Premi un tasto   ");
    EXPECT_EQ(told->row_text(kRows).substr(42, 9), "(F1=HELP)");
  }
}

// With a left-over temporary file to clean and another program holding the folder's lock, the
// start screen comes up without waiting for it; the clean-up is done at the next look at the
// folder once the lock is free.
TEST(StartScreen, ComesUpWhileAnotherProgramHoldsTheLock) {
  Harness h;
  h.dir.write("~tmp-0123456789abcdef", "left by a killed program");
  h.dir.write("prova.ana", "\"CANE\"\r\n");
  bool waited = false;
  h.folder.set_test_hook([&waited](platform::Moment m) { waited = waited || m == platform::Moment::LockBusy; });
  h.folder.set_lock_wait(std::chrono::milliseconds(100), std::chrono::milliseconds(100));
  {
    LockHolder holder(h.dir.path());
    h.run();
    EXPECT_FALSE(waited);
    EXPECT_EQ(h.trimmed(9), "   Fine programma !!");
    EXPECT_EQ(h.session.folder.file_count, 1);
    EXPECT_TRUE(h.dir.exists("~tmp-0123456789abcdef"));
  }
  EXPECT_EQ(h.folder.anagram_files().size(), 1u);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"prova.ana"});
}
