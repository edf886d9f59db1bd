// The working folder on Windows: the names Windows refuses, names beyond code page 437, the
// read-only attribute, a file another program holds, and the folder held while the program works.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/folder.h"
#include "support/folder_support.h"
#include "support/harness.h"

using platform::Cause;
using platform::Folder;
using platform::Match;
using platform::Status;
using testing_support::TempFolder;
using testing_support::failed;
using testing_support::kOk;

namespace {

std::filesystem::path in(const TempFolder& dir, const std::u8string& name) {
  return std::filesystem::path(std::u8string(dir.path().begin(), dir.path().end())) / name;
}

}  // namespace

TEST(WindowsFolder, NamesWindowsRefusesAreBadNamesAndNothingIsWritten) {
  TempFolder dir;
  Folder f(dir.path());
  for (const char* name : {"con.ana", "NUL", "com1.ana", "lpt9.txt", "a:b.ana", "a*b.ana", "x.ana.", "x.ana ", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(f.save_new(name, "x"), failed(Cause::BadName));
    EXPECT_EQ(f.save_replacing(name, Match::AnyCase, "x"), failed(Cause::BadName));
    std::string bytes;
    EXPECT_EQ(f.read(name, Match::AnyCase, bytes), failed(Cause::BadName));
  }
  EXPECT_TRUE(dir.names().empty());
}

TEST(WindowsFolder, NamesBeyondCodePage437AreListedButNotExact) {
  TempFolder dir;
  Folder f(dir.path());
  std::ofstream(in(dir, u8"caffè.ana"), std::ios::binary) << "\"CAFFE\"\r\n";
  std::ofstream(in(dir, u8"\u20ACuro.ana"), std::ios::binary) << "\"EURO\"\r\n";
  std::vector<Folder::Entry> entries = f.anagram_files();
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "caff\x8A.ana");
  EXPECT_TRUE(entries[0].exact);
  EXPECT_EQ(entries[1].name, "uro.ana");
  EXPECT_FALSE(entries[1].exact);
  std::string bytes;
  EXPECT_EQ(f.read("CAFF\x8A.ANA", Match::AnyCase, bytes), kOk);
  EXPECT_EQ(bytes, "\"CAFFE\"\r\n");
  EXPECT_EQ(f.save_new("pi\x97.ana", "\"PIU\"\r\n"), kOk);  // più
  EXPECT_TRUE(std::filesystem::exists(in(dir, u8"più.ana")));
}

TEST(WindowsFolder, AReadOnlyFileIsNeitherAppendedToNorRewritten) {
  TempFolder dir;
  dir.write("prova.ana", "old");
  std::filesystem::permissions(in(dir, u8"prova.ana"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  ASSERT_NE(GetFileAttributesW(in(dir, u8"prova.ana").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  Folder f(dir.path());
  EXPECT_EQ(f.append("prova.ana", Match::Exact, "+new"), failed(Cause::PermissionDenied));
  EXPECT_EQ(f.save_replacing("PROVA.ANA", Match::AnyCase, "new"), failed(Cause::PermissionDenied));
  EXPECT_EQ(f.rewrite("PROVA.ANA", Match::AnyCase, "new"), failed(Cause::PermissionDenied));
  EXPECT_EQ(dir.read("prova.ana"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"prova.ana"});
  std::filesystem::permissions(in(dir, u8"prova.ana"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST(WindowsFolder, AFileAnotherProgramHoldsIsSaidToBeInUse) {
  TempFolder dir;
  dir.write("prova.ana", "old");
  Folder f(dir.path());
  HANDLE held = CreateFileW(in(dir, u8"prova.ana").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string bytes;
  EXPECT_EQ(f.read("prova.ana", Match::Exact, bytes), failed(Cause::PermissionDenied));
  EXPECT_EQ(f.append("prova.ana", Match::Exact, "+new"), failed(Cause::PermissionDenied));
  CloseHandle(held);
  EXPECT_EQ(dir.read("prova.ana"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"prova.ana"});
}

// Held open without FILE_SHARE_DELETE, the working folder cannot be deleted or renamed from under
// the program, so the names built on its path always lead into it.
TEST(WindowsFolder, TheWorkingFolderStaysWhileTheProgramWorksInIt) {
  TempFolder dir;
  auto f = std::make_unique<Folder>(dir.path());
  const std::filesystem::path path(std::u8string(dir.path().begin(), dir.path().end()));
  EXPECT_FALSE(RemoveDirectoryW(path.c_str()));
  EXPECT_FALSE(MoveFileExW(path.c_str(), (path.wstring() + L"-moved").c_str(), 0));
  EXPECT_EQ(f->check(), kOk);
  EXPECT_EQ(f->save_new("prova.ana", "saved"), kOk);
  EXPECT_EQ(dir.read("prova.ana"), "saved");
  f.reset();
  EXPECT_TRUE(MoveFileExW(path.c_str(), (path.wstring() + L"-moved").c_str(), 0));
  EXPECT_TRUE(MoveFileExW((path.wstring() + L"-moved").c_str(), path.c_str(), 0));
}

// The folder's lock is a hidden, empty file of the program's own, locked only while a change is
// checked and published; what a killed program left is cleaned, including a file caught between
// the two moves of a new spelling, which gets the name it was on its way to.
TEST(WindowsFolder, TheLockFileStaysEmptyAndLeftOversAreCleaned) {
  TempFolder dir;
  dir.write("~tmp-0123456789abcdef", "left by a killed program");
  dir.write("~tmp-1111111111111111-Prova.ana", "\"AB\"\r\n");
  Folder living(dir.path());
  platform::PendingFile pending = living.create_temp();
  ASSERT_EQ(pending.write("being written"), kOk);
  Folder f(dir.path());
  f.clean_up();
  const DWORD attributes = GetFileAttributesW(in(dir, u8"~lock").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(std::filesystem::file_size(in(dir, u8"~lock")), 0u);
  std::vector<std::string> names = dir.names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Prova.ana");
  EXPECT_TRUE(names[1].starts_with("~tmp-")) << names[1];  // the living one
  EXPECT_EQ(dir.read("Prova.ana"), "\"AB\"\r\n");
  EXPECT_EQ(living.publish_new(std::move(pending), "mine.ana"), kOk);
  EXPECT_EQ(dir.read("mine.ana"), "being written");
}
