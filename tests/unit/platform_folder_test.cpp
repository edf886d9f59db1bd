// The working folder: names without regard to case, staged writes, and a folder shared or attacked.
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
#include "support/harness.h"

using testing_support::TempFolder;

TEST(Folder, ASaveNeverReplacesANameInAnyCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("PROVA.ANA", "old");
  EXPECT_EQ(f.save_new("prova.ana", "new").number, platform::kFileAlreadyExists);
  EXPECT_EQ(dir.read("PROVA.ANA"), "old");
  EXPECT_TRUE(f.save_new("altro.ana", "new").ok());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"PROVA.ANA", "altro.ana"}));
}

TEST(Folder, ARewriteTakesThePlaceOfTheFileWhateverItsCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("Prova.ana", "old");
  EXPECT_TRUE(f.save_replacing("prova.ana", platform::Match::AnyCase, "new").ok());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(dir.read("Prova.ana"), "new");
}

TEST(Folder, ReadAppendAndEraseFindAnyCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("Prova.ANA", "abcdef");
  std::string bytes;
  EXPECT_TRUE(f.read("prova.ana", platform::Match::AnyCase, bytes).ok());
  EXPECT_EQ(bytes, "abcdef");
  EXPECT_TRUE(f.read("prova.ana", platform::Match::AnyCase, bytes, 4).ok());
  EXPECT_EQ(bytes, "abcd");
  EXPECT_TRUE(f.append("PROVA.ana", platform::Match::AnyCase, "gh").ok());
  EXPECT_EQ(dir.read("Prova.ANA"), "abcdefgh");
  EXPECT_EQ(f.append("missing.ana", platform::Match::AnyCase, "x").number, platform::kFileNotFound);
  EXPECT_FALSE(dir.exists("missing.ana"));
  EXPECT_TRUE(f.erase("PROVA.ana", platform::Match::AnyCase).ok());
  EXPECT_TRUE(dir.names().empty());
  EXPECT_EQ(f.erase("prova.ana", platform::Match::AnyCase).number, platform::kFileNotFound);
}

TEST(Folder, AnExactEraseLeavesOtherCasesAndFolders) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("~TMP", "user's");
  EXPECT_EQ(f.erase("~tmp", platform::Match::Exact).number, platform::kFileNotFound);
  EXPECT_TRUE(dir.exists("~TMP"));
  dir.make_dir("~tmp");
  EXPECT_FALSE(f.erase("~tmp", platform::Match::Exact).ok());
  EXPECT_TRUE(dir.exists("~tmp"));
}

TEST(Folder, ARenameChangesCaseButNotOntoAnotherFile) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("a.ana", "A");
  dir.write("B.ana", "B");
  EXPECT_EQ(f.rename("A.ANA", platform::Match::AnyCase, "b.ana").number, platform::kFileAlreadyExists);
  EXPECT_TRUE(f.rename("a.ana", platform::Match::AnyCase, "A.ana").ok());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.ana", "B.ana"}));
  EXPECT_EQ(dir.read("A.ana"), "A");
}

TEST(Folder, ARenameNeverReplacesAFileThatDiffersOnlyInCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("a.ana", "lower");
  dir.write("A.ana", "upper");
  EXPECT_EQ(f.rename("a.ana", platform::Match::Exact, "A.ana").number, platform::kFileAlreadyExists);
  EXPECT_EQ(f.rename("a.ana", platform::Match::Exact, "A.ANA").number, platform::kFileAlreadyExists);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.ana", "a.ana"}));
  EXPECT_EQ(dir.read("a.ana"), "lower");
  EXPECT_EQ(dir.read("A.ana"), "upper");
}

TEST(Folder, WriteIntoAReadOnlyFolderFailsWithANumberOtherThan53And58) {
  TempFolder dir;
  platform::Folder f(dir.path());
  ::chmod(dir.path().c_str(), 0555);
  if (::access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "running as root: chmod does not stop writes";
  const platform::Status s = f.save_new("x.ana", "x");
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.number, platform::kFileNotFound);
  EXPECT_NE(s.number, platform::kFileAlreadyExists);
  EXPECT_EQ(s.cause, platform::Cause::ReadOnlyFolder);
}

namespace {

using platform::Cause;
using platform::Folder;
using platform::Match;
using platform::Status;
using platform::TempFiles;

const Status kOk{};
Status failed(Cause cause) { return platform::failure(cause); }

// A working folder with a victims folder beside it, for the files outside that links point at.
struct Hostile {
  TempFolder dir;
  TempFolder victims;

  std::string in_dir(const std::string& name) const { return dir.path() + "/" + name; }
  std::string victim(const std::string& name) const { return victims.path() + "/" + name; }
  // The way from the working folder to a victim, as a link would hold it.
  std::string relative_victim(const std::string& name) const {
    return "../" + std::filesystem::path(victims.path()).filename().string() + "/" + name;
  }
  void hard_link(const std::string& victim_name, const std::string& name) const {
    ASSERT_EQ(::link(victim(victim_name).c_str(), in_dir(name).c_str()), 0) << std::strerror(errno);
  }
  void symlink(const std::string& target, const std::string& name) const {
    ASSERT_EQ(::symlink(target.c_str(), in_dir(name).c_str()), 0) << std::strerror(errno);
  }
  void fifo(const std::string& name) const { ASSERT_EQ(::mkfifo(in_dir(name).c_str(), 0644), 0) << std::strerror(errno); }
  // "file", "fifo", "dir", "link", "device", or "none".
  std::string kind(const std::string& name) const {
    struct stat st {};
    if (::lstat(in_dir(name).c_str(), &st) != 0) return "none";
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) return "dir";
    if (S_ISLNK(st.st_mode)) return "link";
    return "device";
  }
};

// A call that would block on a FIFO or a terminal ends the test at once instead of hanging it.
struct Deadline {
  Deadline() { ::alarm(20); }
  ~Deadline() { ::alarm(0); }
};

std::vector<std::string> listed(const Folder& f) {
  std::vector<std::string> out;
  for (const auto& e : f.anagram_files()) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

mode_t permissions(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace

// Every writing case runs once with unnamed temporary files and once with named ones.
class StagedWrites : public testing::TestWithParam<TempFiles> {};

INSTANTIATE_TEST_SUITE_P(Temp, StagedWrites, testing::Values(TempFiles::Unnamed, TempFiles::Named),
                         [](const auto& info) { return info.param == TempFiles::Unnamed ? "Unnamed" : "Named"; });

// Two programs saving in one folder at the same moment, their file operations interleaved:
// whatever either is told is true, and nothing of theirs is left behind.
TEST_P(StagedWrites, InterleavedSavesTellEachProgramTheTruth) {
  enum Step { CreateA, CreateB, WriteA, WriteB, PublishA, PublishB };
  struct Case {
    const char* what;
    std::string name_a, name_b;
    std::vector<Step> steps;
    Status expect_a, expect_b;
  };
  const std::vector<Case> cases = {
      {"same name, A publishes first", "same.ana", "same.ana",
       {CreateA, CreateB, WriteA, WriteB, PublishA, PublishB}, kOk, failed(Cause::AlreadyExists)},
      {"same name, B publishes first", "same.ana", "same.ana",
       {CreateA, CreateB, WriteA, WriteB, PublishB, PublishA}, failed(Cause::AlreadyExists), kOk},
      {"same name, B writes after A published", "same.ana", "same.ana",
       {CreateA, WriteA, CreateB, PublishA, WriteB, PublishB}, kOk, failed(Cause::AlreadyExists)},
      {"names differing in case", "same.ana", "SAME.ANA",
       {CreateB, CreateA, WriteB, WriteA, PublishA, PublishB}, kOk, failed(Cause::AlreadyExists)},
      {"different names", "uno.ana", "due.ana", {CreateA, CreateB, WriteA, WriteB, PublishB, PublishA}, kOk, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    Folder a(dir.path(), GetParam()), b(dir.path(), GetParam());
    std::optional<platform::PendingFile> pa, pb;
    Status got_a, got_b;
    for (Step s : c.steps) {
      switch (s) {
        case CreateA: pa.emplace(a.create_temp()); break;
        case CreateB: pb.emplace(b.create_temp()); break;
        case WriteA: EXPECT_EQ(pa->write("phrase of A"), kOk); break;
        case WriteB: EXPECT_EQ(pb->write("phrase of B"), kOk); break;
        case PublishA: got_a = a.publish_new(std::move(*pa), c.name_a); break;
        case PublishB: got_b = b.publish_new(std::move(*pb), c.name_b); break;
      }
    }
    EXPECT_EQ(got_a, c.expect_a);
    EXPECT_EQ(got_b, c.expect_b);
    pa.reset();
    pb.reset();
    std::vector<std::string> expected_names;
    if (got_a.ok()) {
      EXPECT_EQ(dir.read(c.name_a), "phrase of A");
      expected_names.push_back(c.name_a);
    }
    if (got_b.ok()) {
      EXPECT_EQ(dir.read(c.name_b), "phrase of B");
      expected_names.push_back(c.name_b);
    }
    std::sort(expected_names.begin(), expected_names.end());
    EXPECT_EQ(dir.names(), expected_names) << "a temporary file was left behind";
  }
}

// While it is written, an unnamed temporary file has no name a crash could leave behind; a named
// one has a name of its own. Either goes when dropped without being put in place.
TEST_P(StagedWrites, APendingFileLeavesNothingWhenDropped) {
  TempFolder dir;
  Folder f(dir.path(), GetParam());
  {
    platform::PendingFile pending = f.create_temp();
    ASSERT_EQ(pending.write("half a list"), kOk);
    const auto names = dir.names();
    if (GetParam() == TempFiles::Unnamed) {
      EXPECT_TRUE(names.empty());
    } else {
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(names[0].rfind("~tmp-", 0), 0u) << names[0];
      EXPECT_EQ(dir.read(names[0]), "half a list");
    }
  }
  EXPECT_TRUE(dir.names().empty());
}

TEST_P(StagedWrites, ALeftoverTmpOfAnyKindNeverBlocksAWriteAndStaysAsItWas) {
  for (const std::string kind : {"file", "fifo", "dir", "hard link", "link"}) {
    SCOPED_TRACE(kind);
    Deadline deadline;
    Hostile h;
    h.victims.write("v", "victim");
    if (kind == "file") h.dir.write("~tmp", "user's");
    if (kind == "fifo") h.fifo("~tmp");
    if (kind == "dir") h.dir.make_dir("~tmp");
    if (kind == "hard link") h.hard_link("v", "~tmp");
    if (kind == "link") h.symlink(h.victim("v"), "~tmp");
    const std::string before = h.kind("~tmp");
    Folder f(h.dir.path(), GetParam());
    h.dir.write("old.ana", "old");
    EXPECT_EQ(f.save_new("new.ana", "saved"), kOk);
    EXPECT_EQ(f.save_replacing("old.ana", Match::AnyCase, "rewritten"), kOk);
    EXPECT_EQ(f.append("old.ana", Match::AnyCase, "+line"), kOk);
    EXPECT_EQ(h.dir.read("new.ana"), "saved");
    EXPECT_EQ(h.dir.read("old.ana"), "rewritten+line");
    EXPECT_EQ(h.kind("~tmp"), before);
    if (kind == "file") {
      EXPECT_EQ(h.dir.read("~tmp"), "user's");
    }
    EXPECT_EQ(h.victims.read("v"), "victim");
    EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"new.ana", "old.ana", "~tmp"}));
  }
}

// A hard link in the folder to a file outside: each write replaces the folder's name and the
// outside file keeps its bytes.
TEST_P(StagedWrites, HardLinksToFilesOutsideNeverChangeThem) {
  struct Case {
    const char* what;
    std::string name;
    std::function<Status(const Folder&)> write;
    std::string expect;  // the folder's name afterwards
  };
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

TEST_P(StagedWrites, AFailedWriteLeavesTheFolderAsItWas) {
  Hostile h;
  h.dir.write("PROVA.ANA", "old");
  h.dir.make_dir("y.ana");
  Folder f(h.dir.path(), GetParam());
  const auto names = h.dir.names();
  EXPECT_EQ(f.save_new("prova.ana", "new"), failed(Cause::AlreadyExists));
  EXPECT_EQ(f.save_new("y.ana", "new"), failed(Cause::AlreadyExists));
  EXPECT_EQ(f.save_replacing("y.ana", Match::Exact, "new"), failed(Cause::NotRegularFile));
  EXPECT_EQ(f.append("y.ana", Match::Exact, "new"), failed(Cause::NotRegularFile));
  EXPECT_EQ(f.save_new("../" + std::filesystem::path(h.victims.path()).filename().string() + "/out.ana", "x"),
            failed(Cause::BadName));
  EXPECT_EQ(h.dir.names(), names);
  EXPECT_EQ(h.dir.read("PROVA.ANA"), "old");
  EXPECT_TRUE(h.victims.names().empty());
}

TEST_P(StagedWrites, AppendAndRewriteKeepTheFilesPermissions) {
  TempFolder dir;
  dir.write("prova.ana", "a");
  ASSERT_EQ(::chmod((dir.path() + "/prova.ana").c_str(), 0640), 0);
  Folder f(dir.path(), GetParam());
  EXPECT_EQ(f.append("prova.ana", Match::Exact, "b"), kOk);
  EXPECT_EQ(permissions(dir.path() + "/prova.ana"), 0640u);
  EXPECT_EQ(f.save_replacing("prova.ana", Match::Exact, "c"), kOk);
  EXPECT_EQ(permissions(dir.path() + "/prova.ana"), 0640u);
  EXPECT_EQ(dir.read("prova.ana"), "c");
}

// The working folder deleted under the program: every operation says so, none says "not found".
TEST_P(StagedWrites, ADeletedWorkingFolderIsSaidSo) {
  auto dir = std::make_unique<TempFolder>();
  Folder f(dir->path(), GetParam());
  EXPECT_EQ(f.check(), kOk);
  ASSERT_EQ(::rmdir(dir->path().c_str()), 0);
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
  EXPECT_EQ(f.count_anagram_files(), 0);
}

// A full and a read-only file system (a small tmpfs, where the test may mount one): the cause
// says which, and no file is harmed or left behind.
TEST_P(StagedWrites, FullAndReadOnlyDisksAreSaidSo) {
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
  auto contents = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
    std::ifstream in(path + "/lista.ana", std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
  };
  const auto before = contents();
  Folder f(path, GetParam());
  auto every_write = [&](Cause cause) {
    const std::string big(8192, 'n');
    EXPECT_EQ(f.save_new("nuova.ana", big), failed(cause));
    EXPECT_EQ(f.save_replacing("lista.ana", Match::AnyCase, big), failed(cause));
    EXPECT_EQ(f.append("lista.ana", Match::AnyCase, big), failed(cause));
    EXPECT_EQ(contents(), before);
  };
  ASSERT_GT(fs.fill(), 0);
  every_write(Cause::DiskFull);
  fs.remove_filler();
  ASSERT_TRUE(fs.make_read_only());
  every_write(Cause::ReadOnlyFolder);
  EXPECT_TRUE(fs.make_writable());
}

// Only regular files are read: anything else fails at once with its cause and stays as it is.
TEST(FolderRead, AnythingButARegularFileFailsAtOnceWithItsCause) {
  Deadline deadline;
  Hostile h;
  h.victims.write("v", "victim");
  h.fifo("x.ana");
  h.dir.make_dir("y.ana");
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
  if (::mknod(h.in_dir("n.ana").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    cases.push_back({"n.ana", Cause::NotRegularFile});  // a device: only root may make one
  }
  Folder f(h.dir.path());
  std::vector<std::string> kinds;
  for (const Case& c : cases) kinds.push_back(h.kind(c.name));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "stale";
    EXPECT_EQ(f.read(c.name, Match::Exact, bytes), failed(c.cause));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(f.read(c.name, Match::AnyCase, bytes), failed(c.cause));
    EXPECT_EQ(f.append(c.name, Match::Exact, "more"), failed(c.cause));
  }
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(h.kind(cases[i].name), kinds[i]) << cases[i].name;
  EXPECT_EQ(h.victims.read("v"), "victim");
  EXPECT_EQ(f.count_anagram_files(), 0);
}

// A name typed in any case finds the anagram file even beside a link or FIFO of another case.
TEST(FolderRead, ANameInAnyCasePrefersTheRegularFile) {
  Deadline deadline;
  Hostile h;
  h.victims.write("v5", "victim");
  h.dir.write("LINK.ANA", "the file");
  h.symlink(h.relative_victim("v5"), "link.ana");
  h.dir.write("X.ana", "x file");
  h.fifo("x.ana");
  Folder f(h.dir.path());
  EXPECT_EQ(listed(f), (std::vector<std::string>{"LINK.ANA", "X.ana"}));
  EXPECT_EQ(f.count_anagram_files(), 2);
  std::string bytes;
  EXPECT_EQ(f.read("link.ana", Match::AnyCase, bytes), kOk);
  EXPECT_EQ(bytes, "the file");
  EXPECT_EQ(f.read("x.ana", Match::AnyCase, bytes), kOk);
  EXPECT_EQ(bytes, "x file");
  EXPECT_EQ(f.append("link.ana", Match::AnyCase, "+1"), kOk);
  EXPECT_EQ(f.append("x.ana", Match::AnyCase, "+2"), kOk);
  EXPECT_EQ(h.dir.read("LINK.ANA"), "the file+1");
  EXPECT_EQ(h.dir.read("X.ana"), "x file+2");
  EXPECT_EQ(h.kind("link.ana"), "link");
  EXPECT_EQ(h.kind("x.ana"), "fifo");
  EXPECT_EQ(h.victims.read("v5"), "victim");
}

// The browser lists A.ana and a.ana both: each is reached by its exact name alone.
TEST(FolderExact, EachSpellingIsReachedByItsExactName) {
  TempFolder dir;
  dir.write("A.ana", "upper");
  dir.write("a.ana", "lower");
  Folder f(dir.path());
  std::string bytes;
  EXPECT_EQ(f.read("A.ana", Match::Exact, bytes), kOk);
  EXPECT_EQ(bytes, "upper");
  EXPECT_EQ(f.read("a.ana", Match::Exact, bytes), kOk);
  EXPECT_EQ(bytes, "lower");
  EXPECT_EQ(f.read("A.ANA", Match::Exact, bytes), failed(Cause::NotFound));
  EXPECT_EQ(f.append("a.ana", Match::Exact, "+"), kOk);
  EXPECT_EQ(f.rename("a.ana", Match::Exact, "b.ana"), kOk);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.ana", "b.ana"}));
  EXPECT_EQ(dir.read("b.ana"), "lower+");
  EXPECT_EQ(f.rename("b.ana", Match::Exact, "a.ANA"), failed(Cause::AlreadyExists));
  EXPECT_EQ(f.erase("a.ana", Match::Exact), failed(Cause::NotFound));
  EXPECT_EQ(f.erase("A.ana", Match::Exact), kOk);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"b.ana"});
}

// A link is never followed: deleting, renaming or rewriting it acts on its own name.
TEST(FolderExact, ALinkIsActedOnByItsOwnName) {
  Hostile h;
  h.victims.write("v", "victim");
  h.symlink(h.relative_victim("v"), "link.ana");
  Folder f(h.dir.path());
  EXPECT_EQ(f.rename("link.ana", Match::Exact, "moved.ana"), kOk);
  EXPECT_EQ(h.kind("moved.ana"), "link");
  EXPECT_EQ(f.save_replacing("moved.ana", Match::Exact, "mine"), kOk);
  EXPECT_EQ(h.kind("moved.ana"), "file");
  h.symlink(h.relative_victim("v"), "gone.ana");
  EXPECT_EQ(f.erase("gone.ana", Match::Exact), kOk);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"moved.ana"});
  EXPECT_EQ(h.victims.names(), std::vector<std::string>{"v"});
  EXPECT_EQ(h.victims.read("v"), "victim");
}

TEST(FolderFailures, EveryCauseHasShortCodePage437Words) {
  std::set<std::string_view> seen;
  for (int c = static_cast<int>(Cause::NotFound); c <= static_cast<int>(Cause::Other); ++c) {
    const std::string_view text = platform::cause_text(static_cast<Cause>(c));
    SCOPED_TRACE(c);
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 36u);
    // A UTF-8 "è" would show as two box pieces on the screen.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0xC0; }));
    EXPECT_TRUE(seen.insert(text).second) << "two causes read alike";
  }
  EXPECT_EQ(platform::cause_text(Cause::NotRegularFile), "non \x8A un file normale");
}
