// The text export on a file system that refuses it, by POSIX means: a file size limit, a folder
// without write permission.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "list/list_screens.h"
#include "support/harness.h"
#include "support/list_support.h"

using testing_support::Harness;
using testing_support::ScreenLog;
using testing_support::draw_caller;
using testing_support::run_export;
using namespace console;

// The key typed before the export answers its closing message. The twenty entries alone take 271
// bytes, so a limit of 100 is sure to be crossed in the middle of the file.
TEST(TextExport, DiskFullKeepsTheEarlierExport) {
  // A file size limit stands in for a full disk: the write stops half way with error 61.
  Harness h;
  testing_support::set_list(h.session, "CIAO MONDO", testing_support::numbered_entries(20));
  h.dir.write("093005.txt", "earlier");
  draw_caller(h);
  ScreenLog log(h);
  h.type("x");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered; with the hard limit untouched, an ordinary user can raise it
  // again afterwards.
  rlimit small = saved;
  small.rlim_cur = 100;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the export
  // can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later: limit and signal handler belong to the whole process and
  // must be restored before an ASSERT can leave the test.
  const bool returned = run_export(h);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(returned);
  ASSERT_EQ(log.waits(), 1u);
  EXPECT_EQ(log.row(0, 1), "ERRORE n. 61  !! disco pieno. Premi un tasto");
  EXPECT_EQ(log.row(0, 22), "CALLER ROW 22");
  // Neither a half-written file nor a 093005-2.txt may remain.
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"093005.txt"});
  EXPECT_EQ(h.dir.read("093005.txt"), "earlier");
}

TEST(TextExport, ReadOnlyFolderShowsTheErrorAndLeavesNoFile) {
  Harness h;
  testing_support::set_list(h.session, "CIAO MONDO", {"MONDO CIAO"});
  h.dir.write("093005.txt", "earlier");
  ASSERT_EQ(::chmod(h.dir.path().c_str(), 0555), 0);
  // Root may write despite mode 0555, so the refusal would not happen. The mode is put back before
  // the skip, which leaves the test at once.
  if (::access(h.dir.path().c_str(), W_OK) == 0) {
    ::chmod(h.dir.path().c_str(), 0755);
    GTEST_SKIP() << "the folder stays writable for this user (root)";
  }
  draw_caller(h);
  ScreenLog log(h);
  h.type("x");
  const bool returned = run_export(h);
  ::chmod(h.dir.path().c_str(), 0755);
  EXPECT_TRUE(returned);
  ASSERT_EQ(log.waits(), 1u);
  EXPECT_EQ(log.row(0, 1), "ERRORE n. 70  !! cartella di sola lettura. Premi un tasto");
  EXPECT_EQ(h.fg(1, 1), 26);
  EXPECT_EQ(log.row(0, 22), "CALLER ROW 22");
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"093005.txt"});
  EXPECT_EQ(h.dir.read("093005.txt"), "earlier");
}
