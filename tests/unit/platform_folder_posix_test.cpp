// The working folder on POSIX: links, FIFOs and devices, permission bits, a deleted folder, full
// and read-only file systems.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/errors.h"
#include "platform/folder.h"
#include "support/hardening_mount.h"
#include "support/folder_support.h"
#include "support/harness.h"

using testing_support::TempFolder;

namespace {

using platform::Cause;
using platform::Folder;
using platform::Match;
using platform::Status;
using platform::TempFiles;

using testing_support::failed;
using testing_support::kOk;

// The working folder and its victims, with the POSIX ways of planting links, FIFOs and devices.
struct Hostile : testing_support::VictimFolders {
  // A failed ASSERT_EQ in a void helper like this one returns from the helper only, so the failure
  // is reported but the calling test carries on.
  void hard_link(const std::string& victim_name, const std::string& name) const {
    ASSERT_EQ(::link(victim(victim_name).c_str(), in_dir(name).c_str()), 0) << std::strerror(errno);
  }
  // The target is stored as given and need not exist: a relative one is resolved from the folder
  // that holds the link, which lets tests plant dangling links and links to themselves.
  void symlink(const std::string& target, const std::string& name) const {
    ASSERT_EQ(::symlink(target.c_str(), in_dir(name).c_str()), 0) << std::strerror(errno);
  }
  void fifo(const std::string& name) const { ASSERT_EQ(::mkfifo(in_dir(name).c_str(), 0644), 0) << std::strerror(errno); }
  // "file", "fifo", "dir", "link", "device", or "none".
  std::string kind(const std::string& name) const {
    struct stat st {};
    // lstat describes the link itself, so a dangling link still counts as "link"; any failure of
    // the call, not just a missing name, gives "none".
    if (::lstat(in_dir(name).c_str(), &st) != 0) return "none";
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) return "dir";
    if (S_ISLNK(st.st_mode)) return "link";
    // Whatever the tests above did not match ends here, so a socket would be called "device" as
    // well.
    return "device";
  }
};

// A call that would block on a FIFO or a terminal ends the test at once instead of hanging it.
struct Deadline {
  // When the 20 seconds run out, SIGALRM's default action ends the whole test process. A process
  // has a single alarm, so a second Deadline alive at the same time would replace the first, and
  // whichever ended first would cancel it.
  Deadline() { ::alarm(20); }
  ~Deadline() { ::alarm(0); }
};

// Sorted by byte value, so expectations do not depend on the order in which the folder hands out
// its entries.
std::vector<std::string> listed(const Folder& f) {
  std::vector<std::string> out;
  for (const auto& e : f.anagram_files()) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

mode_t permissions(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The mask drops the file type and keeps the permission bits together with setuid, setgid and
  // sticky.
  return st.st_mode & 07777;
}

}  // namespace

// Every writing case runs once with unnamed temporary files and once with named ones.
class StagedWritesPosix : public testing::TestWithParam<TempFiles> {};

// The generator gives each parameter a readable suffix; gtest requires these to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Temp, StagedWritesPosix, testing::Values(TempFiles::Unnamed, TempFiles::Named),
                         [](const auto& info) { return info.param == TempFiles::Unnamed ? "Unnamed" : "Named"; });

TEST(Folder, WriteIntoAReadOnlyFolderFailsWithANumberOtherThan53And58) {
  TempFolder dir;
  // Opened while the folder can still be written, so the refusal comes from the save and not from
  // opening the folder.
  platform::Folder f(dir.path());
  ::chmod(dir.path().c_str(), 0555);
  // Asking the kernel, rather than comparing user ids, also covers a process that passes the
  // permission bits by other privileges.
  if (::access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "running as root: chmod does not stop writes";
  const platform::Status s = f.save_new("x.ana", "x");
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.number, platform::kFileNotFound);
  EXPECT_NE(s.number, platform::kFileAlreadyExists);
  EXPECT_EQ(s.cause, platform::Cause::ReadOnlyFolder);
}

TEST_P(StagedWritesPosix, ALeftoverTmpOfAnyKindNeverBlocksAWriteAndStaysAsItWas) {
  for (const std::string kind : {"file", "fifo", "dir", "hard link", "link"}) {
    SCOPED_TRACE(kind);
    // Declared inside the loop, so each kind gets its own 20 seconds.
    Deadline deadline;
    Hostile h;
    h.victims.write("v", "victim");
    if (kind == "file") h.dir.write("~tmp", "user's");
    if (kind == "fifo") h.fifo("~tmp");
    if (kind == "dir") h.dir.make_dir("~tmp");
    if (kind == "hard link") h.hard_link("v", "~tmp");
    if (kind == "link") h.symlink(h.victim("v"), "~tmp");
    // A hard link reads as "file" here, since lstat cannot tell it from any other regular file;
    // what sets that case apart is the check on the victim's bytes below.
    const std::string before = h.kind("~tmp");
    Folder f(h.dir.path(), GetParam());
    h.dir.write("old.ana", "old");
    EXPECT_EQ(f.save_new("new.ana", "saved"), kOk);
    EXPECT_EQ(f.save_replacing("old.ana", Match::AnyCase, "rewritten"), kOk);
    EXPECT_EQ(f.append("old.ana", Match::AnyCase, "+line"), kOk);
    EXPECT_EQ(h.dir.read("new.ana"), "saved");
    // The two writes build on each other: "old" becomes "rewritten", then the append makes it
    // "rewritten+line".
    EXPECT_EQ(h.dir.read("old.ana"), "rewritten+line");
    EXPECT_EQ(h.kind("~tmp"), before);
    if (kind == "file") {
      EXPECT_EQ(h.dir.read("~tmp"), "user's");
    }
    // For the two link kinds, a write that opened "~tmp" as its scratch file would show up here,
    // in the file outside.
    EXPECT_EQ(h.victims.read("v"), "victim");
    // The exact list also proves that no temporary file of the three writes is left, which matters
    // most when they have names.
    EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"new.ana", "old.ana", "~tmp"}));
  }
}

// A hard link in the folder to a file outside: each write replaces the folder's name and the
// outside file keeps its bytes.
TEST_P(StagedWritesPosix, HardLinksToFilesOutsideNeverChangeThem) {
  // The file under name starts as a second name of the victim, so both share one set of bytes
  // until a write separates them.
  struct Case {
    const char* what;
    std::string name;
    std::function<Status(const Folder&)> write;
    std::string expect;  // the folder's name afterwards
  };
  // The append case is asked for as "X.ANA" and must find "x.ana": its result is the old bytes
  // plus the new, "victim" + "+new". In the last case the write goes to another file, so the
  // linked name must still read "victim".
  const std::vector<Case> cases = {
      {"listing", "dir.dir", [](const Folder& f) { return f.save_replacing("dir.dir", Match::Exact, "list"); }, "list"},
      {"append", "x.ana", [](const Folder& f) { return f.append("X.ANA", Match::AnyCase, "+new"); }, "victim+new"},
      {"rewrite", "x.ana", [](const Folder& f) { return f.save_replacing("x.ana", Match::AnyCase, "all new"); },
       "all new"},
      {"save beside a linked ~tmp", "~tmp", [](const Folder& f) { return f.save_new("s.ana", "saved"); }, "victim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hostile h;
    h.victims.write("v", "victim");
    h.hard_link("v", c.name);
    Folder f(h.dir.path(), GetParam());
    EXPECT_EQ(c.write(f), kOk);
    EXPECT_EQ(h.dir.read(c.name), c.expect);
    EXPECT_EQ(h.victims.read("v"), "victim");
  }
}

TEST_P(StagedWritesPosix, AppendAndRewriteKeepTheFilesPermissions) {
  TempFolder dir;
  dir.write("prova.ana", "a");
  // 0640 is set explicitly so that the expected mode does not depend on the umask. It is checked
  // after each write, because a replacement file has a mode of its own unless the old one is
  // carried over.
  ASSERT_EQ(::chmod((dir.path() + "/prova.ana").c_str(), 0640), 0);
  Folder f(dir.path(), GetParam());
  EXPECT_EQ(f.append("prova.ana", Match::Exact, "b"), kOk);
  EXPECT_EQ(permissions(dir.path() + "/prova.ana"), 0640u);
  EXPECT_EQ(f.save_replacing("prova.ana", Match::Exact, "c"), kOk);
  EXPECT_EQ(permissions(dir.path() + "/prova.ana"), 0640u);
  EXPECT_EQ(dir.read("prova.ana"), "c");
}

// A file with no write bit at all is refused by every change, whoever runs the program: root
// too, whom the system lets write anything. A write bit for anyone lets root write as before.
TEST_P(StagedWritesPosix, AFileWithNoWriteBitIsNeverChanged) {
  const std::vector<std::pair<const char*, std::function<Status(const Folder&)>>> changes = {
      {"append", [](const Folder& f) { return f.append("prova.ana", Match::Exact, "b"); }},
      {"rewrite", [](const Folder& f) { return f.rewrite("prova.ana", Match::AnyCase, "c"); }},
      {"replace", [](const Folder& f) { return f.save_replacing("prova.ana", Match::Exact, "d"); }},
  };
  for (const mode_t mode : {0444, 0400, 0555, 0000}) {
    for (const auto& [what, change] : changes) {
      SCOPED_TRACE(std::string(what) + " " + std::to_string(mode));
      TempFolder dir;
      dir.write("prova.ana", "a");
      ASSERT_EQ(::chmod((dir.path() + "/prova.ana").c_str(), mode), 0);
      Folder f(dir.path(), GetParam());
      EXPECT_EQ(change(f), failed(Cause::PermissionDenied));
      EXPECT_EQ(permissions(dir.path() + "/prova.ana"), mode);
      ::chmod((dir.path() + "/prova.ana").c_str(), 0644);
      EXPECT_EQ(dir.read("prova.ana"), "a");
      EXPECT_EQ(dir.names(), std::vector<std::string>{"prova.ana"});
    }
  }
  if (::geteuid() != 0) return;
  TempFolder dir;
  dir.write("prova.ana", "a");
  ASSERT_EQ(::chmod((dir.path() + "/prova.ana").c_str(), 0404 | 0020), 0);  // only the group may write
  Folder f(dir.path(), GetParam());
  EXPECT_EQ(f.append("prova.ana", Match::Exact, "b"), kOk);
  EXPECT_EQ(dir.read("prova.ana"), "ab");
}

// The working folder deleted under the program: every operation says so, none says "not found".
TEST_P(StagedWritesPosix, ADeletedWorkingFolderIsSaidSo) {
  auto dir = std::make_unique<TempFolder>();
  Folder f(dir->path(), GetParam());
  EXPECT_EQ(f.check(), kOk);
  // rmdir removes only an empty folder, so this also shows that opening and checking the folder
  // left nothing in it.
  ASSERT_EQ(::rmdir(dir->path().c_str()), 0);
  // Comparing with the whole status checks the cause too, not just the number the user is shown.
  const Status gone = failed(Cause::FolderGone);
  EXPECT_EQ(gone.number, platform::kPathFileAccessError);
  EXPECT_EQ(f.check(), gone);
  EXPECT_EQ(f.save_new("prova.ana", "x"), gone);
  EXPECT_EQ(f.save_replacing("093005.txt", Match::AnyCase, "x"), gone);
  EXPECT_EQ(f.save_replacing("dir.dir", Match::Exact, "x"), gone);
  std::string bytes;
  EXPECT_EQ(f.read("prova.ana", Match::AnyCase, bytes), gone);
  EXPECT_EQ(f.append("prova.ana", Match::AnyCase, "x"), gone);
  EXPECT_EQ(f.erase("prova.ana", Match::Exact), gone);
  // The count has no status to return, so a folder that is gone counts as empty.
  EXPECT_EQ(f.count_anagram_files(), 0);
}

// A full and a read-only file system (a small tmpfs, where the test may mount one): the cause
// says which, and no file is harmed or left behind.
TEST_P(StagedWritesPosix, FullAndReadOnlyDisksAreSaidSo) {
  hardening_support::SmallTmpfs fs;
  if (!fs.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.error() << ")";
  const std::string path = fs.path() + "/work";
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  const std::string file(3000, 'x');
  {
    std::FILE* out = std::fopen((path + "/lista.ana").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }
  // Takes the names in the folder and, as the last element, the bytes of lista.ana, so one
  // comparison catches a leftover file, a missing one and a damaged list.
  auto contents = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
    std::ifstream in(path + "/lista.ana", std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
  };
  const auto before = contents();
  Folder f(path, GetParam());
  // The new data is larger than the 3000-byte list, so a rewrite cannot fit in the space the old
  // one takes; the append would have to reach 3000 + 8192 = 11192 bytes.
  auto every_write = [&](Cause cause) {
    const std::string big(8192, 'n');
    EXPECT_EQ(f.save_new("nuova.ana", big), failed(cause));
    EXPECT_EQ(f.save_replacing("lista.ana", Match::AnyCase, big), failed(cause));
    EXPECT_EQ(f.append("lista.ana", Match::AnyCase, big), failed(cause));
    EXPECT_EQ(contents(), before);
  };
  ASSERT_GT(fs.fill(), 0);
  every_write(Cause::DiskFull);
  // The filler has to go before the remount: nothing can be deleted from a read-only file system,
  // and a full one could blur which cause is being reported.
  fs.remove_filler();
  ASSERT_TRUE(fs.make_read_only());
  every_write(Cause::ReadOnlyFolder);
  EXPECT_TRUE(fs.make_writable());
}

// Only regular files are read: anything else fails at once with its cause and stays as it is.
TEST(FolderRead, AnythingButARegularFileFailsAtOnceWithItsCause) {
  // Opening a FIFO that has no process at its other end can block for good, which is what this
  // guards against.
  Deadline deadline;
  Hostile h;
  h.victims.write("v", "victim");
  h.fifo("x.ana");
  h.dir.make_dir("y.ana");
  // The first two links have targets that exist and expect Cause::Link; the next two, one pointing
  // to itself and one to a missing name, cannot be resolved and expect Cause::BrokenLink.
  h.symlink("/dev/tty", "t.ana");
  h.symlink(h.relative_victim("v"), "k.ana");
  h.symlink("l.ana", "l.ana");
  h.symlink("missing", "b.ana");
  struct Case {
    std::string name;
    Cause cause;
  };
  std::vector<Case> cases = {{"x.ana", Cause::NotRegularFile}, {"y.ana", Cause::NotRegularFile},
                             {"t.ana", Cause::Link},           {"k.ana", Cause::Link},
                             {"l.ana", Cause::BrokenLink},     {"b.ana", Cause::BrokenLink}};
  // Where the node cannot be made, the case is left out and the test runs with the other six.
  if (::mknod(h.in_dir("n.ana").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    cases.push_back({"n.ana", Cause::NotRegularFile});  // a device: only root may make one
  }
  Folder f(h.dir.path());
  std::vector<std::string> kinds;
  for (const Case& c : cases) kinds.push_back(h.kind(c.name));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to show that a failed read empties the caller's buffer instead of leaving
    // old bytes in it.
    std::string bytes = "stale";
    EXPECT_EQ(f.read(c.name, Match::Exact, bytes), failed(c.cause));
    EXPECT_EQ(bytes, "");
    // No regular file matches in another case, so the looser match has nothing to prefer and must
    // report the same cause.
    EXPECT_EQ(f.read(c.name, Match::AnyCase, bytes), failed(c.cause));
    EXPECT_EQ(f.append(c.name, Match::Exact, "more"), failed(c.cause));
  }
  // Kinds are compared after all the calls, so a FIFO or link that an append had replaced with a
  // regular file would be noticed.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(h.kind(cases[i].name), kinds[i]) << cases[i].name;
  EXPECT_EQ(h.victims.read("v"), "victim");
  // Every planted name ends in ".ana", yet none counts because none is a regular file.
  EXPECT_EQ(f.count_anagram_files(), 0);
}

// A name typed in any case finds the anagram file even beside a link or FIFO of another case.
TEST(FolderRead, ANameInAnyCasePrefersTheRegularFile) {
  Deadline deadline;
  Hostile h;
  h.victims.write("v5", "victim");
  // Both pairs need a file system that tells case apart; elsewhere the second name of each pair
  // would collide with the first.
  h.dir.write("LINK.ANA", "the file");
  h.symlink(h.relative_victim("v5"), "link.ana");
  h.dir.write("X.ana", "x file");
  h.fifo("x.ana");
  Folder f(h.dir.path());
  EXPECT_EQ(listed(f), (std::vector<std::string>{"LINK.ANA", "X.ana"}));
  EXPECT_EQ(f.count_anagram_files(), 2);
  std::string bytes;
  // The link bears exactly the name asked for, yet AnyCase passes over it and reads LINK.ANA; the
  // FIFO and X.ana behave the same way below.
  EXPECT_EQ(f.read("link.ana", Match::AnyCase, bytes), kOk);
  EXPECT_EQ(bytes, "the file");
  EXPECT_EQ(f.read("x.ana", Match::AnyCase, bytes), kOk);
  EXPECT_EQ(bytes, "x file");
  EXPECT_EQ(f.append("link.ana", Match::AnyCase, "+1"), kOk);
  EXPECT_EQ(f.append("x.ana", Match::AnyCase, "+2"), kOk);
  EXPECT_EQ(h.dir.read("LINK.ANA"), "the file+1");
  EXPECT_EQ(h.dir.read("X.ana"), "x file+2");
  // The appends must have gone to the regular files without replacing the entries whose spelling
  // matched exactly.
  EXPECT_EQ(h.kind("link.ana"), "link");
  EXPECT_EQ(h.kind("x.ana"), "fifo");
  EXPECT_EQ(h.victims.read("v5"), "victim");
}

// A link is never followed: deleting, renaming or rewriting it acts on its own name.
TEST(FolderExact, ALinkIsActedOnByItsOwnName) {
  Hostile h;
  h.victims.write("v", "victim");
  h.symlink(h.relative_victim("v"), "link.ana");
  Folder f(h.dir.path());
  // The link stays in the same folder, so its relative target still leads to the victim and the
  // rewrite that follows could still reach it.
  EXPECT_EQ(f.rename("link.ana", Match::Exact, "moved.ana"), kOk);
  EXPECT_EQ(h.kind("moved.ana"), "link");
  EXPECT_EQ(f.save_replacing("moved.ana", Match::Exact, "mine"), kOk);
  // The rewrite put a regular file where the link was, instead of writing through it.
  EXPECT_EQ(h.kind("moved.ana"), "file");
  h.symlink(h.relative_victim("v"), "gone.ana");
  EXPECT_EQ(f.erase("gone.ana", Match::Exact), kOk);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"moved.ana"});
  // Shows that the erase removed the link and not its target, and that nothing was created beside
  // the victim.
  EXPECT_EQ(h.victims.names(), std::vector<std::string>{"v"});
  EXPECT_EQ(h.victims.read("v"), "victim");
}
