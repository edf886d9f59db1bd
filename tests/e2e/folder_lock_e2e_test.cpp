// The real program saving while another program holds the folder's lock (a copy stopped in the
// middle of its write): the wait is shown, and CTRL+C, SIGTERM and ESC are answered while it lasts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "journey_steps.h"
#include "pty_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view kNotice = "Attendo che un altro programma liberi la cartella... [ESC] per rinunciare";

// Another program's hold on the folder's lock, as every copy of the program takes it.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// From the start to the save prompt of the phrase CANE, the name typed and ENTER pressed.
void save_phrase_as(PtySession& s, std::string_view name) {
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(choose(s, "Nuova frase da anagrammare")) << s.dump();
  ASSERT_TRUE(prompt_ready(s, 9)) << s.dump();
  s.send("cane");
  ASSERT_TRUE(s.wait_for_text(9, "cane")) << s.dump();
  s.send(kEnter);
  ASSERT_TRUE(choose(s, "Salva la frase in un file")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "SALVA LA FRASE O LA LISTA IN UN FILE")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible() && s.all_output_read(); })) << s.dump();
  s.send(name);
  s.send(kEnter);
}

}  // namespace

// CTRL+C and SIGTERM end the program while the save waits: never after the wait has run its
// course (which would have shown the busy folder's error first), and nothing is written.
TEST(FolderLockWait, CtrlCAndSigtermEndTheProgramWhileASaveWaits) {
  struct Case {
    const char* what;
    int exit_status;
  };
  for (const Case c : {Case{"CTRL+C", 130}, Case{"SIGTERM", 128 + SIGTERM}}) {
    SCOPED_TRACE(c.what);
    PtySession s;
    LockHolder holder(s.dir());
    save_phrase_as(s, "prova");
    ASSERT_TRUE(s.wait_for_text(25, kNotice)) << s.dump();
    EXPECT_EQ(s.cell(25, 1).bg, 4) << "shown as a message";
    if (c.exit_status == 130) {
      s.send("\x03");
    } else {
      s.signal(SIGTERM);
    }
    EXPECT_EQ(s.wait_exit(), c.exit_status);
    EXPECT_EQ(s.dump().find("ERRORE n."), std::string::npos) << s.dump();
    EXPECT_FALSE(std::filesystem::exists(s.dir() / "prova.ana"));
  }
}

// ESC gives the wait up: nothing is written, the busy folder is told, row 25 is the title bar
// again, and the phrase is still there to be saved once the other program is done.
TEST(FolderLockWait, EscGivesUpTheWaitAndKeepsTheWork) {
  PtySession s;
  LockHolder holder(s.dir());
  save_phrase_as(s, "prova");
  ASSERT_TRUE(s.wait_for_text(25, kNotice)) << s.dump();
  ASSERT_TRUE(press_esc(s)) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "ERRORE n. 70")) << s.dump();
  EXPECT_EQ(s.row(1), "ERRORE n. 70  !! la cartella è occupata da un altro programma. Premi un tasto");
  EXPECT_EQ(s.row(25).find("Attendo"), std::string::npos) << s.dump();
  EXPECT_NE(s.row(25).find("(F1=HELP)"), std::string::npos) << s.dump();
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "prova.ana"));

  holder.release();
  s.send("x");
  ASSERT_TRUE(s.wait_for_text(1, "SALVA LA FRASE O LA LISTA IN UN FILE")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible() && s.all_output_read(); })) << s.dump();
  s.send("prova");
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(13, "La frase è salvata in PROVA.ANA")) << s.dump();
  EXPECT_TRUE(std::filesystem::exists(s.dir() / "prova.ana"));
}
