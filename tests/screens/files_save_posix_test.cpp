// A save into a folder without write permission, by POSIX permission bits.
#include <sys/stat.h>
#include <unistd.h>

#include "files/files.h"
#include "support/files_support.h"
#include "support/list_support.h"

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
