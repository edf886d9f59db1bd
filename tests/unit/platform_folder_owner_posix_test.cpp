// Files kept as their owners made them (owner, group and mode through a rewrite and an append,
// by root and by another user), and the temporary files a killed program leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/folder.h"
#include "support/folder_support.h"
#include "support/harness.h"

using namespace testing_support::folder_names;

namespace {

constexpr uid_t kOther = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

const std::string kOld = "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n";
const std::string kLine = "\"MONDO CIAO\"\r\n";

struct Deadline {
  Deadline() { ::alarm(20); }
  ~Deadline() { ::alarm(0); }
};

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  friend bool operator==(const Owner&, const Owner&) = default;
};
std::ostream& operator<<(std::ostream& os, const Owner& o) {
  return os << o.uid << ":" << o.gid << " " << std::oct << o.mode << std::dec;
}

Owner owner_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

void make_file(const TempFolder& dir, const std::string& name, const Owner& o) {
  dir.write(name, kOld);
  const std::string path = dir.path() + "/" + name;
  ASSERT_EQ(::chown(path.c_str(), o.uid, o.gid), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(path.c_str(), o.mode), 0) << std::strerror(errno);
}

// Runs body in a child process as another user; its exit status (0: every check held). The
// child's checks report through the exit status: gtest's own do not cross the fork.
int as_other_user(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(kOtherGroup) != 0 || ::setuid(kOther) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool root() { return ::geteuid() == 0; }

std::string path_in(const TempFolder& dir, const std::string& name) { return dir.path() + "/" + name; }

std::vector<std::string> temporaries(const TempFolder& dir) {
  std::vector<std::string> out;
  for (const std::string& n : dir.names()) {
    if (n.starts_with("~tmp-")) out.push_back(n);
  }
  return out;
}

}  // namespace

// Root (sudo) rewriting and appending to another user's file: the file stays that user's, with
// its group and mode, so that its owner can go on using it.
TEST(FolderOwners, RootKeepsAnotherUsersFileTheirs) {
  if (!root()) GTEST_SKIP() << "needs root to make files of another user";
  const Owner theirs{kOther, kOtherGroup, 0640};
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "rewrite");
    TempFolder dir;
    make_file(dir, "x.ana", theirs);
    Folder f(dir.path());
    const Status s = append ? f.append("x.ana", Match::AnyCase, kLine) : f.rewrite("x.ana", Match::AnyCase, kLine);
    EXPECT_EQ(s, kOk);
    EXPECT_EQ(dir.read("x.ana"), append ? kOld + kLine : kLine);
    EXPECT_EQ(owner_of(path_in(dir, "x.ana")), theirs);
    EXPECT_TRUE(temporaries(dir).empty());
  }
}

// A user who may write another's file (a shared, writable one) but may not give a new file away:
// the file is written in place and keeps its owner, group and mode; nothing else is left.
TEST(FolderOwners, AnotherUserWritesInPlaceAndTheFileKeepsItsOwner) {
  if (!root()) GTEST_SKIP() << "needs root to act as a second user";
  const Owner roots{0, 0, 0666};
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "rewrite");
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    make_file(dir, "x.ana", roots);
    const int failures = as_other_user([&] {
      Folder f(dir.path());
      const Status s = append ? f.append("x.ana", Match::AnyCase, kLine) : f.rewrite("x.ana", Match::AnyCase, kLine);
      return s.ok() ? 0 : s.number;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(dir.read("x.ana"), append ? kOld + kLine : kLine);
    EXPECT_EQ(owner_of(path_in(dir, "x.ana")), roots);
    EXPECT_TRUE(temporaries(dir).empty());
  }
}

// A file its owner made read-only is refused by a rewrite as by an append (70), and stays.
TEST(FolderOwners, AReadOnlyFileIsRefusedByEveryChange) {
  if (!root()) GTEST_SKIP() << "needs root to act as a user the permission bits bind";
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0777);
  make_file(dir, "x.ana", {kOther, kOtherGroup, 0444});
  const int told = as_other_user([&] {
    Folder f(dir.path());
    const Status a = f.append("x.ana", Match::AnyCase, kLine);
    const Status r = f.rewrite("x.ana", Match::AnyCase, kLine);
    return a == platform::failure(Cause::PermissionDenied) && r == a ? 0 : 1;
  });
  EXPECT_EQ(told, 0);
  EXPECT_EQ(dir.read("x.ana"), kOld);
  EXPECT_EQ(owner_of(path_in(dir, "x.ana")), (Owner{kOther, kOtherGroup, 0444}));
}

// A program killed while it writes a file in place leaves its synced copy: the next clean-up
// puts the file's old content back (or its name, when the file has gone) and removes the copy.
TEST(FolderOwners, AKilledInPlaceWriteIsPutBackByTheNextCleanUp) {
  if (!root()) GTEST_SKIP() << "needs root to act as a second user";
  for (const bool file_gone : {false, true}) {
    SCOPED_TRACE(file_gone ? "file gone" : "file half written");
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    make_file(dir, "x.ana", {0, 0, 0666});
    const int died = as_other_user([&] {
      Folder f(dir.path());
      // Killed between the copy and the writing, with the lock and the copy held.
      f.set_test_hook([](Moment m) {
        if (m == Moment::Checked) ::_exit(9);
      });
      f.rewrite("x.ana", Match::AnyCase, kLine);
      return 0;
    });
    ASSERT_EQ(died, 9);
    ASSERT_EQ(temporaries(dir).size(), 1u);
    EXPECT_EQ(temporaries(dir)[0].substr(21), "-x.ana");
    if (file_gone) {
      ASSERT_EQ(::unlink(path_in(dir, "x.ana").c_str()), 0);
    } else {
      dir.write("x.ana", "\"CIAO MO");  // what the killed write had got to
    }
    Folder f(dir.path());
    f.clean_up();
    EXPECT_EQ(dir.read("x.ana"), kOld);
    EXPECT_TRUE(temporaries(dir).empty());
  }
}

// A copy is put back only when whole: one that is empty, cut short, changed, or made without its
// seal is what a program killed while making it left, before it touched the file, which stays.
TEST(FolderCleanUp, OnlyAWholeCopyIsPutBack) {
  // The copy a write in place leaves when killed just before it writes the file.
  std::string whole;
  {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    make_file(dir, "x.ana", {0, 0, 0666});
    if (root()) {
      as_other_user([&] {
        Folder f(dir.path());
        f.set_test_hook([](Moment m) {
          if (m == Moment::Checked) ::_exit(9);
        });
        f.append("x.ana", Match::AnyCase, kLine);
        return 0;
      });
    }
    if (temporaries(dir).size() == 1) whole = dir.read(temporaries(dir)[0]);
  }
  struct Case {
    const char* what;
    std::string copy;
  };
  std::vector<Case> cases = {{"empty", ""}, {"without a seal", kOld}, {"only the old content's start", kOld.substr(0, 9)}};
  if (!whole.empty()) {
    ASSERT_GT(whole.size(), kOld.size());
    cases.push_back({"cut short", whole.substr(0, whole.size() - 3)});
    std::string changed = whole;
    changed[2] ^= 1;
    cases.push_back({"changed", changed});
  }
  const std::string file = "\"CIAO MONDO\"\r\n\"COMANDO IO\"\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    dir.write("prova.ana", file);
    dir.write("~tmp-0123456789abcdef-prova.ana", c.copy);
    dir.write("~tmp-1111111111111111-gone.ana", c.copy);
    Folder f(dir.path());
    f.clean_up();
    EXPECT_EQ(dir.read("prova.ana"), file);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prova.ana"});
  }
  if (whole.empty()) GTEST_SKIP() << "needs root to make a whole copy as a second user";
  // The whole copy puts the old content back, and a file that has gone is made again with it.
  TempFolder dir;
  dir.write("prova.ana", file);
  dir.write("~tmp-0123456789abcdef-prova.ana", whole);
  dir.write("~tmp-1111111111111111-gone.ana", whole);
  Folder f(dir.path());
  f.clean_up();
  EXPECT_EQ(dir.read("prova.ana"), kOld);
  EXPECT_EQ(dir.read("gone.ana"), kOld);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"gone.ana", "prova.ana"}));
}

// Killed between the copy's making and its content, an append or a rewrite in place loses
// nothing: the next clean-up removes the copy and the file is as it was.
TEST(FolderOwners, AKillBeforeTheCopyIsWholeLeavesTheFileAsItWas) {
  if (!root()) GTEST_SKIP() << "needs root to act as a second user";
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "rewrite");
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    make_file(dir, "x.ana", {0, 0, 0666});
    const int died = as_other_user([&] {
      Folder f(dir.path());
      f.set_test_hook([](Moment m) {
        if (m == Moment::CopyMade) ::_exit(9);
      });
      append ? f.append("x.ana", Match::AnyCase, kLine) : f.rewrite("x.ana", Match::AnyCase, kLine);
      return 0;
    });
    ASSERT_EQ(died, 9);
    ASSERT_EQ(temporaries(dir).size(), 1u);
    Folder f(dir.path());
    f.clean_up();
    EXPECT_EQ(dir.read("x.ana"), kOld);
    EXPECT_TRUE(temporaries(dir).empty());
  }
}

// Left-over temporary files go at the next clean-up; those of a living program, and anything
// that only bears the name (a FIFO, a link, a folder), stay, and nothing blocks.
TEST(FolderCleanUp, RemovesWhatKilledProgramsLeftAndNothingElse) {
  Deadline deadline;
  TempFolder dir;
  TempFolder outside;
  outside.write("victim.ana", "outside");
  dir.write("~tmp-0123456789abcdef", "left by a killed program");
  ASSERT_EQ(::mkfifo(path_in(dir, "~tmp-1111111111111111").c_str(), 0644), 0);
  ASSERT_EQ(::symlink((outside.path() + "/victim.ana").c_str(), path_in(dir, "~tmp-2222222222222222-victim.ana").c_str()), 0);
  dir.make_dir("~tmp-3333333333333333");
  dir.write("tmp-4444444444444444", "not ours");
  Folder living(dir.path(), platform::TempFiles::Named);
  platform::PendingFile pending = living.create_temp();
  ASSERT_EQ(pending.write("being written"), kOk);
  const std::vector<std::string> before = temporaries(dir);
  ASSERT_EQ(before.size(), 5u);

  Folder f(dir.path());
  f.clean_up();
  std::vector<std::string> expected = before;
  std::erase(expected, "~tmp-0123456789abcdef");
  EXPECT_EQ(temporaries(dir), expected);
  EXPECT_TRUE(dir.exists("tmp-4444444444444444"));
  EXPECT_EQ(outside.read("victim.ana"), "outside");
  EXPECT_FALSE(dir.exists("victim.ana"));
  // The living one is still whole and is put in place as usual.
  EXPECT_EQ(living.publish_new(std::move(pending), "mine.ana"), kOk);
  EXPECT_EQ(dir.read("mine.ana"), "being written");
}

// A program killed while it writes: the whole temporary copy it leaves is gone at the next write
// of any program in the folder, and never counted or listed.
TEST(FolderCleanUp, AKilledWriteLeavesNoCopyPastTheNextWrite) {
  TempFolder dir;
  dir.write("x.ana", kOld);
  const pid_t pid = ::fork();
  if (pid == 0) {
    Folder f(dir.path(), platform::TempFiles::Named);
    f.set_test_hook([](Moment m) {
      if (m == Moment::Checked) ::kill(::getpid(), SIGKILL);
    });
    f.append("x.ana", Match::AnyCase, kLine);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(temporaries(dir).size(), 1u);
  Folder f(dir.path());
  EXPECT_EQ(f.anagram_files().size(), 1u);
  EXPECT_EQ(f.save_new("y.ana", kOld), kOk);
  EXPECT_TRUE(temporaries(dir).empty());
  EXPECT_EQ(dir.read("x.ana"), kOld);
}
