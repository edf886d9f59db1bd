// The word list's files on Windows: devices and pipes refused without waiting, the cap, the
// variable, and italian.txt beside the program.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/harness.h"
#include "words/word_source.h"

using platform::TextFileStatus;
using testing_support::TempFolder;

TEST(WindowsTextFile, EachKindOfFailureIsToldApart) {
  TempFolder dir;
  dir.write("parole.txt", "casa\n");
  dir.make_dir("cartella");
  struct Case {
    std::string path;
    TextFileStatus status;
  };
  // Both separators must reach the same file, and a missing folder inside a path gives the same
  // NotFound as a missing file.
  const Case cases[] = {
      {dir.path() + "/parole.txt", TextFileStatus::Ok},
      {dir.path() + "\\parole.txt", TextFileStatus::Ok},
      {dir.path() + "/manca.txt", TextFileStatus::NotFound},
      {dir.path() + "/manca/parole.txt", TextFileStatus::NotFound},
      {dir.path() + "/cartella", TextFileStatus::NotRegularFile},
      {"NUL", TextFileStatus::NotRegularFile},  // a device, endless if it were read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const platform::TextFile f = platform::read_text_file(c.path, words::kReadCap);
    EXPECT_EQ(f.status, c.status);
    // A status other than Ok comes with no bytes, so part of a failed read cannot pass for
    // content.
    if (c.status != TextFileStatus::Ok) {
      EXPECT_TRUE(f.bytes.empty());
    }
  }
}

TEST(WindowsTextFile, APipeIsRefusedWithoutWaitingForData) {
  // The process id keeps two test runs at the same time from asking for the same pipe, which
  // allows a single instance.
  const std::wstring name = L"\\\\.\\pipe\\rotaletterino-test-" + std::to_wstring(GetCurrentProcessId());
  // The server end is opened for writing but never written to, so a client that read from it would
  // wait.
  HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  // Copying each wide character into a char is right only because the name is plain ASCII.
  const std::string path(name.begin(), name.end());
  auto reading = std::async(std::launch::async, [&] { return platform::read_text_file(path, words::kReadCap); });
  // The pipe must be closed before the assertion below: a failed ASSERT leaves the test, and the
  // future of std::async waits in its destructor for the thread to finish.
  const bool ready = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  CloseHandle(server);  // ends a read that waits, so that the test ends
  ASSERT_TRUE(ready) << "the read of a pipe waited for data";
  EXPECT_EQ(reading.get().status, TextFileStatus::NotRegularFile);
}

// A cap equal to the size, 4 + 2 + 5 + 2 = 13, is not a cut; one byte less drops the last LF and
// leaves its CR.
TEST(WindowsTextFile, ReadsUpToTheCapAndSaysWhenTheFileGoesOn) {
  TempFolder dir;
  dir.write("parole.txt", "casa\r\nmarea\r\n");  // 13 bytes, read as they are
  const platform::TextFile whole = platform::read_text_file(dir.path() + "/parole.txt", 13);
  EXPECT_EQ(whole.bytes, "casa\r\nmarea\r\n");
  EXPECT_FALSE(whole.cut);
  const platform::TextFile cut = platform::read_text_file(dir.path() + "/parole.txt", 12);
  EXPECT_EQ(cut.bytes, "casa\r\nmarea\r");
  EXPECT_TRUE(cut.cut);
}

TEST(WindowsWordSource, TheVariableFirstAndItalianTxtBesideTheProgram) {
  TempFolder dir;
  dir.write("mie.txt", "Anagramma\n");
  ASSERT_EQ(_putenv_s(words::kWordsVariable, (dir.path() + "/mie.txt").c_str()), 0);
  const words::Loaded loaded = words::load_words();
  // An empty value removes the variable on Windows, so what follows runs without it.
  _putenv_s(words::kWordsVariable, "");
  EXPECT_EQ(loaded.path, dir.path() + "/mie.txt");
  EXPECT_FALSE(loaded.problem);

  // The program's folder is the one that holds the running program; the list is looked for there.
  const std::string folder = platform::program_folder();
  ASSERT_FALSE(folder.empty());
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  // The folder is UTF-8; going through u8string keeps the path from reading it in the active code
  // page.
  EXPECT_EQ(std::filesystem::path(std::u8string(folder.begin(), folder.end())), std::filesystem::path(self).parent_path());
  const std::vector<std::string> paths = words::candidate_paths(std::nullopt, folder);
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.back(), folder + "\\italian.txt");
}
