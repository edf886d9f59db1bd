// The working folder on every platform: names without regard to case, staged writes, the failures
// and their words (platform_folder_posix_test.cpp and platform_folder_windows_test.cpp: each system's own).
#include <gtest/gtest.h>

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
#include "console/cp437.h"
#include "platform/folder.h"
#include "support/folder_support.h"
#include "support/harness.h"

using testing_support::TempFolder;

// The existing PROVA.ANA blocks a save as prova.ana even where the file system could hold both, so
// the folder never gains a second spelling through a save. The refused save leaves the old bytes
// alone. The expected names are in byte order, which puts capital P before small a.
TEST(Folder, ASaveNeverReplacesANameInAnyCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("PROVA.ANA", "old");
  EXPECT_EQ(f.save_new("prova.ana", "new").number, platform::kFileAlreadyExists);
  EXPECT_EQ(dir.read("PROVA.ANA"), "old");
  EXPECT_TRUE(f.save_new("altro.ana", "new").ok());
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"PROVA.ANA", "altro.ana"}));
}

// The name asked for only finds the file; the spelling on disk is the one kept. Asking for
// prova.ana rewrites Prova.ana, and the single name in the listing shows that no second file was
// made beside it.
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
  // The last argument caps the bytes read: 4 of the 6 give "abcd". The string still held "abcdef"
  // from the read before, so this also shows that a read replaces its content and does not add to
  // it.
  EXPECT_TRUE(f.read("prova.ana", platform::Match::AnyCase, bytes, 4).ok());
  EXPECT_EQ(bytes, "abcd");
  EXPECT_TRUE(f.append("PROVA.ana", platform::Match::AnyCase, "gh").ok());
  EXPECT_EQ(dir.read("Prova.ANA"), "abcdefgh");
  // An append needs a file that is already there. It fails with the "not found" number and must
  // not create the file on the way.
  EXPECT_EQ(f.append("missing.ana", platform::Match::AnyCase, "x").number, platform::kFileNotFound);
  EXPECT_FALSE(dir.exists("missing.ana"));
  EXPECT_TRUE(f.erase("PROVA.ana", platform::Match::AnyCase).ok());
  EXPECT_TRUE(dir.names().empty());
  EXPECT_EQ(f.erase("prova.ana", platform::Match::AnyCase).number, platform::kFileNotFound);
}

// With an exact match, a name differing only in case counts as missing. This must hold on file
// systems that ignore case too, where handing "~tmp" straight to the system would delete "~TMP".
TEST(Folder, AnExactEraseLeavesOtherCasesAndFolders) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("~TMP", "user's");
  EXPECT_EQ(f.erase("~tmp", platform::Match::Exact).number, platform::kFileNotFound);
  EXPECT_TRUE(dir.exists("~TMP"));
  // A folder beside it, in the other case where the file system holds both.
  const std::string folder = testing_support::holds_names_differing_in_case(dir) ? "~tmp" : "~tmp.dir";
  dir.make_dir(folder);
  // Erase removes files, not folders, even when the name matches exactly. Just the failure is
  // checked here, not its number.
  EXPECT_FALSE(f.erase(folder, platform::Match::Exact).ok());
  EXPECT_TRUE(dir.exists(folder));
  EXPECT_EQ(dir.read("~TMP"), "user's");
}

// A rename checks its target without regard to case, but the file being renamed does not count as
// a clash with itself. So a.ana cannot become b.ana while B.ana exists, yet it can become A.ana.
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

// Here the two spellings are separate files, so a change of case is no longer a rename onto
// itself. The second attempt asks for A.ANA, which nobody holds exactly, and is still refused
// because A.ana differs from it only in case. The test is skipped where the file system cannot
// hold both files.
TEST(Folder, ARenameNeverReplacesAFileThatDiffersOnlyInCase) {
  TempFolder dir;
  if (!testing_support::holds_names_differing_in_case(dir)) GTEST_SKIP() << testing_support::kNoCaseTwins;
  platform::Folder f(dir.path());
  dir.write("a.ana", "lower");
  dir.write("A.ana", "upper");
  EXPECT_EQ(f.rename("a.ana", platform::Match::Exact, "A.ana").number, platform::kFileAlreadyExists);
  EXPECT_EQ(f.rename("a.ana", platform::Match::Exact, "A.ANA").number, platform::kFileAlreadyExists);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.ana", "a.ana"}));
  EXPECT_EQ(dir.read("a.ana"), "lower");
  EXPECT_EQ(dir.read("A.ana"), "upper");
}

namespace {

using platform::Cause;
using platform::Folder;
using platform::Match;
using platform::Status;
using platform::TempFiles;

using testing_support::failed;
using testing_support::kOk;
using Hostile = testing_support::VictimFolders;

}  // namespace

// Every writing case runs once with unnamed temporary files and once with named ones.
class StagedWrites : public testing::TestWithParam<TempFiles> {};

// The lambda puts the kind of temporary file in each test's name, where gtest would otherwise put
// an index.
INSTANTIATE_TEST_SUITE_P(Temp, StagedWrites, testing::Values(TempFiles::Unnamed, TempFiles::Named),
                         [](const auto& info) { return info.param == TempFiles::Unnamed ? "Unnamed" : "Named"; });

// Two programs saving in one folder at the same moment, their file operations interleaved:
// whatever either is told is true, and nothing of theirs is left behind.
TEST_P(StagedWrites, InterleavedSavesTellEachProgramTheTruth) {
  // Each case lists these steps in its own order, but a program's own steps must stay Create,
  // Write, Publish: writing and publishing dereference the pending file that Create made.
  enum Step { CreateA, CreateB, WriteA, WriteB, PublishA, PublishB };
  struct Case {
    const char* what;
    std::string name_a, name_b;
    std::vector<Step> steps;
    Status expect_a, expect_b;
  };
  // The name is contested at publishing, not at creation or writing. In the third case B writes
  // without error after A has taken same.ana, and is told AlreadyExists only when it publishes.
  // Whoever publishes first wins, also when the two names differ just in case.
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
    // Two Folder objects on one directory stand for the two programs, so the order of their file
    // operations is fixed by the steps and not left to timing.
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
    // Both pending files are destroyed before the folder is listed, so a refused program's
    // temporary file has had its chance to go. Listing earlier would test a moment when it may
    // still be held.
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
    // The listing is compared in order, and names were added A first: uno.ana, due.ana has to
    // become due.ana, uno.ana.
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
    // The pending file lives only in this inner block. Its destructor at the closing brace is what
    // removes the temporary file, and the check after the block depends on that.
    platform::PendingFile pending = f.create_temp();
    ASSERT_EQ(pending.write("half a list"), kOk);
    const auto names = dir.names();
    // Asking for unnamed files is not enough; the platform must have them too. Where it does not,
    // the Unnamed run is expected to behave like the Named one and show a single name.
    if (GetParam() == TempFiles::Unnamed && testing_support::kUnnamedTempFiles) {
      EXPECT_TRUE(names.empty());
    } else {
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(names[0].rfind("~tmp-", 0), 0u) << names[0];
      // Windows shares a pending file with nobody: not even a reader opens it.
      EXPECT_EQ(dir.read(names[0]), testing_support::kWindows ? "" : "half a list");
    }
  }
  EXPECT_TRUE(dir.names().empty());
}

TEST_P(StagedWrites, AFailedWriteLeavesTheFolderAsItWas) {
  Hostile h;
  h.dir.write("PROVA.ANA", "old");
  h.dir.make_dir("y.ana");
  Folder f(h.dir.path(), GetParam());
  const auto names = h.dir.names();
  // Anything holding the name, a folder included, makes a new save fail with AlreadyExists.
  // Replacing or appending to the folder y.ana fails with NotRegularFile instead, since there the
  // name is found but is no file. A path leading out of the folder is refused as a bad name, and
  // the empty victims folder confirms that nothing was written there.
  EXPECT_EQ(f.save_new("prova.ana", "new"), failed(Cause::AlreadyExists));
  EXPECT_EQ(f.save_new("y.ana", "new"), failed(Cause::AlreadyExists));
  EXPECT_EQ(f.save_replacing("y.ana", Match::Exact, "new"), failed(Cause::NotRegularFile));
  EXPECT_EQ(f.append("y.ana", Match::Exact, "new"), failed(Cause::NotRegularFile));
  EXPECT_EQ(f.save_new(h.relative_victim("out.ana"), "x"), failed(Cause::BadName));
  EXPECT_EQ(h.dir.names(), names);
  EXPECT_EQ(h.dir.read("PROVA.ANA"), "old");
  EXPECT_TRUE(h.victims.names().empty());
}

// The browser lists A.ana and a.ana both: each is reached by its exact name alone.
TEST(FolderExact, EachSpellingIsReachedByItsExactName) {
  TempFolder dir;
  if (!testing_support::holds_names_differing_in_case(dir)) GTEST_SKIP() << testing_support::kNoCaseTwins;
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
  // Exact applies to finding the source; the new name is still compared in any case, so a.ANA
  // clashes with A.ana.
  EXPECT_EQ(f.rename("b.ana", Match::Exact, "a.ANA"), failed(Cause::AlreadyExists));
  EXPECT_EQ(f.erase("a.ana", Match::Exact), failed(Cause::NotFound));
  EXPECT_EQ(f.erase("A.ana", Match::Exact), kOk);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"b.ana"});
}

TEST(FolderNames, WindowsDeviceNamesInAnyCaseWhateverFollowsADot) {
  // What counts is the part before the first dot, with a space at its end ignored, as in "con
  // .ana". The names com and lpt need one digit from 1 to 9 after them; \xFD is the superscript
  // two of code page 437, which Windows also takes as a digit here.
  for (const char* name : {"con", "CON", "Con.ana", "nul.txt", "NUL", "aux", "prn.dir", "com1", "COM9.ana", "lpt1",
                           "LPT9", "com\xFD", "con .ana"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::is_windows_device_name(name));
  }
  // Near misses: a digit out of range or one too many, no digit at all, a longer word, or a device
  // name that stands only after the dot.
  for (const char* name : {"console", "com0", "com10", "lpt", "nul1", "conto.ana", "c.on", "", "acon", ".con", "com"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::is_windows_device_name(name));
  }
  // The device-name check answers alike on every system, while a name is reserved only where the
  // program runs on Windows.
  EXPECT_EQ(platform::is_reserved_name("nul"), testing_support::kWindows);
  EXPECT_FALSE(platform::is_reserved_name("nullo"));
}

// The clean-up takes for a left-over only a name this program gives its temporary files, and no
// new file of the user's gets a name that begins as theirs do: the two never meet.
TEST(FolderNames, TemporaryNamesNeverMeetTheUsersNames) {
  // The full pattern is "~tmp-", sixteen lowercase hexadecimal digits, then either the end or a
  // dash with at least one character after it.
  for (const char* name : {"~tmp-0123456789abcdef", "~tmp-fedcba9876543210-prova.ana", "~tmp-0000000000000000-x"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::is_temporary_name(name));
  }
  // Each of these breaks one part of the pattern, for instance capital digits, fifteen digits in
  // place of sixteen, a dot where only a dash may follow, or a dash with nothing behind it.
  for (const char* name : {"~tmp-a", "~tmp-a.ana", "~tmp-0123456789ABCDEF", "~tmp-0123456789abcde",
                           "~tmp-0123456789abcdef.ana", "~tmp-0123456789abcdef-", "~TMP-0123456789abcdef", "~tmp"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::is_temporary_name(name));
  }
  // The names kept from users are a wider set than the ones cleaned up: the prefix "~tmp-" in any
  // case is enough, whatever follows.
  for (const char* name : {"~tmp-", "~tmp-a", "~TMP-A.ana", "~Tmp-0123456789abcdef"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::is_kept_for_temporaries(name));
  }
  for (const char* name : {"~tmp", "~tmpa.ana", "tmp-a.ana", "a~tmp-.ana", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::is_kept_for_temporaries(name));
  }

  TempFolder dir;
  // These begin like temporary files but do not fit the full pattern, so the clean-up must leave
  // them. They are listed in sorted order because the folder's listing is compared with them
  // directly.
  const std::vector<std::string> users = {"~tmp-0123456789abcdef.ana", "~tmp-a.ana", "~tmp-b"};
  for (const std::string& n : users) dir.write(n, "the user's");
  dir.write("~tmp-0123456789abcdef", "left by a killed program");
  platform::Folder f(dir.path());
  f.clean_up();
  EXPECT_EQ(dir.names(), users);
  for (const std::string& n : users) EXPECT_EQ(dir.read(n), "the user's") << n;
  // Nor does the folder give such a name, whoever asks.
  const platform::Status bad = platform::failure(Cause::BadName);
  EXPECT_EQ(f.save_new("~tmp-c.ana", "x"), bad);
  EXPECT_EQ(f.save_new("~TMP-c.ana", "x"), bad);
  EXPECT_EQ(f.rename("~tmp-a.ana", Match::Exact, "~tmp-d.ana"), bad);
  EXPECT_EQ(f.rename("~tmp-a.ana", Match::Exact, "a.ana"), kOk);  // a file of such a name can leave it
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ana", "~tmp-0123456789abcdef.ana", "~tmp-b"}));
}

TEST(FolderNames, CodePage437NamesToUtf16AndBack) {
  // Every byte but zero, so the round trip below proves that no two of these bytes share a UTF-16
  // character.
  const std::string all = [] {
    std::string s;
    for (int b = 1; b < 256; ++b) s += static_cast<char>(b);
    return s;
  }();
  bool exact = false;
  EXPECT_EQ(console::utf16_to_cp437(console::cp437_to_utf16(all), &exact), all);
  EXPECT_TRUE(exact);
  EXPECT_EQ(console::cp437_to_utf16("caff\x8A.ana"), u"caffè.ana");
  // A character without a code page 437 form is dropped, not replaced, so the result alone looks
  // like a valid name. A caller must look at the flag to know that it no longer names the same
  // file.
  EXPECT_EQ(console::utf16_to_cp437(u"\u20ACuro.ana", &exact), "uro.ana");  // the euro sign has no form
  EXPECT_FALSE(exact);
  // The literal is split in two because b is a hexadecimal digit and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(console::utf16_to_cp437(u"a\xD83D" u"b", &exact), "ab");  // a lone half of a pair
  EXPECT_FALSE(exact);
}

TEST(FolderFailures, EveryCauseHasShortCodePage437Words) {
  std::set<std::string_view> seen;
  // The loop relies on NotFound being the first cause, Other the last, and the values between them
  // having no gaps. A cause added after Other would go unchecked.
  for (int c = static_cast<int>(Cause::NotFound); c <= static_cast<int>(Cause::Other); ++c) {
    // The fixed words around the text take 32 of the 80 columns, leaving 48, and in code page 437
    // one byte is one column. Its accented letters lie below 0xC0, as \x8A does, while the UTF-8
    // form of the same letter starts with 0xC3 and is caught.
    const std::string_view text = platform::cause_text(static_cast<Cause>(c));
    SCOPED_TRACE(c);
    EXPECT_FALSE(text.empty());
    // "ERRORE n. 75 !! ", the words and ". Premi un tasto" on one row.
    EXPECT_LE(text.size(), 80u - 32u);
    // A UTF-8 "è" would show as two box pieces on the screen.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0xC0; }));
    // The insertion reports false when an equal text is already in the set. The set holds views,
    // not copies, so the texts must outlive the loop.
    EXPECT_TRUE(seen.insert(text).second) << "two causes read alike";
  }
  EXPECT_EQ(platform::cause_text(Cause::NotRegularFile), "non \x8A un file normale");
}
