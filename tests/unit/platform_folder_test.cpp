// The working folder: names without regard to case, saves that never replace, atomic rewrites.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/folder.h"
#include "support/harness.h"

using testing_support::TempFolder;

TEST(Folder, RenameNewNeverReplacesANameInAnyCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("PROVA.ANA", "old");
  ASSERT_EQ(f.write_file("~tmp", "new", true), 0);
  EXPECT_EQ(f.rename_new("~tmp", "prova.ana"), platform::kFileAlreadyExists);
  EXPECT_EQ(dir.read("PROVA.ANA"), "old");
  EXPECT_EQ(f.rename_new("~tmp", "altro.ana"), 0);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"PROVA.ANA", "altro.ana"}));
}

TEST(Folder, ReplaceTakesThePlaceOfTheFileWhateverItsCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("Prova.ana", "old");
  ASSERT_EQ(f.write_file("~tmp", "new", true), 0);
  EXPECT_EQ(f.replace("~tmp", "prova.ana"), 0);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"Prova.ana"});
  EXPECT_EQ(dir.read("Prova.ana"), "new");
}

TEST(Folder, ReadAppendAndRemoveFindAnyCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("Prova.ANA", "abcdef");
  std::string bytes;
  EXPECT_EQ(f.read_file("prova.ana", bytes), 0);
  EXPECT_EQ(bytes, "abcdef");
  EXPECT_EQ(f.read_file("prova.ana", bytes, 4), 0);
  EXPECT_EQ(bytes, "abcd");
  EXPECT_EQ(f.append_file("PROVA.ana", "gh"), 0);
  EXPECT_EQ(dir.read("Prova.ANA"), "abcdefgh");
  EXPECT_EQ(f.append_file("missing.ana", "x"), platform::kFileNotFound);
  EXPECT_FALSE(dir.exists("missing.ana"));
  EXPECT_EQ(f.remove("PROVA.ana"), 0);
  EXPECT_TRUE(dir.names().empty());
  EXPECT_EQ(f.remove("prova.ana"), platform::kFileNotFound);
}

TEST(Folder, RemoveExactLeavesOtherCasesAndFolders) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("~TMP", "user's");
  EXPECT_EQ(f.remove_exact("~tmp"), platform::kFileNotFound);
  EXPECT_TRUE(dir.exists("~TMP"));
  dir.make_dir("~tmp");
  EXPECT_NE(f.remove_exact("~tmp"), 0);
  EXPECT_TRUE(dir.exists("~tmp"));
}

TEST(Folder, RenameExistingChangesCaseButNotOntoAnotherFile) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("a.ana", "A");
  dir.write("B.ana", "B");
  EXPECT_EQ(f.rename_existing("A.ANA", "b.ana"), platform::kFileAlreadyExists);
  EXPECT_EQ(f.rename_existing("a.ana", "A.ana"), 0);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.ana", "B.ana"}));
  EXPECT_EQ(dir.read("A.ana"), "A");
}

TEST(Folder, RenameExistingNeverReplacesAFileThatDiffersOnlyInCase) {
  TempFolder dir;
  platform::Folder f(dir.path());
  dir.write("a.ana", "lower");
  dir.write("A.ana", "upper");
  EXPECT_EQ(f.rename_existing("a.ana", "A.ana"), platform::kFileAlreadyExists);
  EXPECT_EQ(f.rename_existing("a.ana", "A.ANA"), platform::kFileAlreadyExists);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.ana", "a.ana"}));
  EXPECT_EQ(dir.read("a.ana"), "lower");
  EXPECT_EQ(dir.read("A.ana"), "upper");
}

TEST(Folder, WriteIntoAReadOnlyFolderFailsWithANumberOtherThan53And58) {
  TempFolder dir;
  platform::Folder f(dir.path());
  ::chmod(dir.path().c_str(), 0555);
  if (::access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "running as root: chmod does not stop writes";
  const int err = f.write_file("~tmp", "x", true);
  EXPECT_NE(err, 0);
  EXPECT_NE(err, platform::kFileNotFound);
  EXPECT_NE(err, platform::kFileAlreadyExists);
}
