// The word list's files on POSIX: links, FIFOs, devices, /proc, holes, the environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_file.h"
#include "support/harness.h"
#include "support/words_support.h"
#include "words/dictionary.h"
#include "words/word_list.h"
#include "words/word_source.h"

using testing_support::TempFolder;
using testing_support::all_words;
using testing_support::bytes;
using words::Problem;
using words::WordList;

class HostileFiles : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
  TempFolder dir;
};

TEST_F(HostileFiles, EachKindOfFailureIsToldApart) {
  using platform::TextFileStatus;
  dir.write("parole.txt", "casa\n");
  dir.make_dir("cartella");
  ASSERT_EQ(::symlink(path("giro").c_str(), path("giro").c_str()), 0);
  struct Case {
    std::string path;
    TextFileStatus status;
  };
  const Case cases[] = {
      {path("parole.txt"), TextFileStatus::Ok},
      {path("manca.txt"), TextFileStatus::NotFound},
      {path("parole.txt/sotto"), TextFileStatus::NotFound},
      {path("cartella"), TextFileStatus::NotRegularFile},
      {"/dev/zero", TextFileStatus::NotRegularFile},  // endless if it were read
      {"/dev/null", TextFileStatus::NotRegularFile},
      {path("giro"), TextFileStatus::Unreadable},      // a link to itself
      {"/proc/self/mem", TextFileStatus::Unreadable},  // a regular file whose read fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const platform::TextFile f = platform::read_text_file(c.path, words::kReadCap);
    EXPECT_EQ(f.status, c.status);
    if (c.status != TextFileStatus::Ok) {
      EXPECT_TRUE(f.bytes.empty());
    }
  }
}

TEST_F(HostileFiles, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = path("tubo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto reading =
      std::async(std::launch::async, [&] { return platform::read_text_file(fifo, words::kReadCap); });
  if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Free the blocked open so that the test ends, then fail.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    FAIL() << "the read of a FIFO waited for a writer";
  }
  EXPECT_EQ(reading.get().status, platform::TextFileStatus::NotRegularFile);

  // With a writer that never writes, the read must not wait for data either.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  auto held = std::async(std::launch::async, [&] { return platform::read_text_file(fifo, words::kReadCap); });
  const bool ready = held.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  ::close(writer);  // ends a blocked read with end of file
  ::close(reader);
  ASSERT_TRUE(ready) << "the read of a FIFO waited for data";
  EXPECT_EQ(held.get().status, platform::TextFileStatus::NotRegularFile);
}

TEST_F(HostileFiles, AFifoIsNeverOpenedSoAWaitingWriterKeepsWaiting) {
  // A writer waits in open for a reader; a list that only looked at the FIFO leaves it waiting,
  // where opening it, even to refuse it, would let the writer go on into a broken pipe.
  const std::string fifo = path("tubo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto writer = std::async(std::launch::async, [&] { return ::open(fifo.c_str(), O_WRONLY); });
  // Time for the writer to reach its open: a list read before would find no one to release.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::vector<std::string> one{fifo};
  EXPECT_EQ(words::load_first(one).problem, Problem::NotRegularFile);
  const bool released = writer.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready;
  // Let the writer go, so that the test ends either way.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int fd = writer.get();
  if (fd >= 0) ::close(fd);
  if (reader >= 0) ::close(reader);
  EXPECT_FALSE(released) << "the FIFO was opened";
}

TEST_F(HostileFiles, ReadsUpToTheCapAndSaysWhenTheFileGoesOn) {
  dir.write("parole.txt", "casa\nmarea\n");  // 11 bytes
  const platform::TextFile whole = platform::read_text_file(path("parole.txt"), 11);
  EXPECT_EQ(whole.bytes, "casa\nmarea\n");
  EXPECT_FALSE(whole.cut);
  const platform::TextFile cut = platform::read_text_file(path("parole.txt"), 10);
  EXPECT_EQ(cut.bytes, "casa\nmarea");
  EXPECT_TRUE(cut.cut);
  // The last line might go on past the cap, so it is not taken for a word.
  const std::vector<std::string> one{path("parole.txt")};
  const words::Loaded loaded = words::load_first(one, 10);
  EXPECT_EQ(all_words(loaded.list), std::vector<std::string>{"CASA"});
  EXPECT_TRUE(loaded.cut);
  // A file whose size says 0 is read to its end all the same.
  const platform::TextFile status = platform::read_text_file("/proc/self/status", words::kReadCap);
  EXPECT_EQ(status.status, platform::TextFileStatus::Ok);
  EXPECT_NE(status.bytes.find("VmRSS:"), std::string::npos);
}

TEST_F(HostileFiles, AGigabyteFileGivesTheWordsOfItsFirstPart) {
  const std::string big = path("grande.txt");
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  const std::string head = "casa\nmare\n", far = "\nzebra\n";
  ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  // Holes read as NUL bytes: one line of them up to the word at 512 MiB.
  ASSERT_EQ(::pwrite(fd, far.data(), far.size(), off_t{512} << 20), static_cast<ssize_t>(far.size()));
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
  ::close(fd);
  const std::vector<std::string> one{big};
  const words::Loaded loaded = words::load_first(one);
  EXPECT_FALSE(loaded.problem);
  EXPECT_EQ(all_words(loaded.list), (std::vector<std::string>{"CASA", "MARE"}));
  EXPECT_TRUE(loaded.cut);
}

TEST_F(HostileFiles, TheLoaderTakesTheFirstUsableCandidate) {
  dir.make_dir("cartella");
  dir.write("vuoto.txt", "");
  dir.write("apostrofi.txt", "l'\ndell'\nx'\n");
  dir.write("binario.bin", bytes("\x7F"
                                 "ELF\0\0\n\xFF\xFF\n"));
  dir.write("parole.txt", "zebra\r\nmare\r\n");
  dir.write("altre.txt", "casa\n");
  struct Case {
    std::vector<std::string> candidates;
    std::string path;
    std::optional<Problem> problem;
  };
  const Case cases[] = {
      {{path("manca"), path("cartella"), path("parole.txt"), path("altre.txt")},
       path("parole.txt"),
       std::nullopt},
      {{path("altre.txt"), path("parole.txt")}, path("altre.txt"), std::nullopt},
      // Without a list, the first file that exists says what is wrong; a missing one says less.
      {{path("manca"), path("cartella"), path("binario.bin")}, path("cartella"), Problem::NotRegularFile},
      {{path("manca"), path("binario.bin"), path("cartella")}, path("binario.bin"), Problem::NoUsableWord},
      {{path("vuoto.txt")}, path("vuoto.txt"), Problem::NoUsableWord},
      {{path("apostrofi.txt"), path("manca")}, path("apostrofi.txt"), Problem::NoUsableWord},
      {{"/proc/self/mem", path("manca")}, "/proc/self/mem", Problem::Unreadable},
      {{path("manca"), path("manca2")}, path("manca"), Problem::NotFound},
      {{}, "", Problem::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const words::Loaded loaded = words::load_first(c.candidates);
    EXPECT_EQ(loaded.path, c.path);
    EXPECT_EQ(loaded.problem, c.problem);
    EXPECT_EQ(loaded.list.empty(), c.problem.has_value());
  }
}

TEST_F(HostileFiles, TheVariableNamesTheOnlyList) {
  dir.write("mie.txt", "Anagramma\n");
  dir.make_dir("cartella");
  const char* old = std::getenv(words::kWordsVariable);
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  const auto load_with = [](const std::string& value) {
    ::setenv(words::kWordsVariable, value.c_str(), 1);
    return words::load_words();
  };
  const words::Loaded named = load_with(path("mie.txt"));
  // A named file that cannot be used is told, never replaced by the system's list.
  const words::Loaded missing = load_with(path("manca.txt"));
  const words::Loaded folder = load_with(path("cartella"));
  if (saved)
    ::setenv(words::kWordsVariable, saved->c_str(), 1);
  else
    ::unsetenv(words::kWordsVariable);
  EXPECT_EQ(named.path, path("mie.txt"));
  EXPECT_TRUE(named.named);
  EXPECT_EQ(all_words(named.list), std::vector<std::string>{"ANAGRAMMA"});
  EXPECT_EQ(missing.path, path("manca.txt"));
  EXPECT_EQ(missing.problem, Problem::NotFound);
  EXPECT_TRUE(missing.named);
  EXPECT_EQ(folder.path, path("cartella"));
  EXPECT_EQ(folder.problem, Problem::NotRegularFile);
}

TEST(WordSource, TheProgramJoinsParoleTxtFromItsWorkingFolder) {
  char tmpl[] = "/tmp/rl-own-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const char* old = std::getenv(words::kWordsVariable);
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  {
    std::ofstream(dir + "/lista.txt") << "casa\nmare\n";
    setenv(words::kWordsVariable, (dir + "/lista.txt").c_str(), 1);
    words::Dictionary without;
    EXPECT_EQ(without.get().list.size(), 2u);
    EXPECT_FALSE(without.get().own_problem);  // no file of one's own is no problem
    EXPECT_EQ(without.get().own_words, 0u);
    std::ofstream(dir + "/parole.txt") << "zorba\ncasa\n";
    words::Dictionary with;
    EXPECT_EQ(testing_support::all_words(with.get().list), (std::vector<std::string>{"ZORBA", "CASA", "MARE"}));
    EXPECT_EQ(with.get().own_words, 2u);
    EXPECT_EQ(with.get().own_added, 1u);
  }
  std::filesystem::current_path(before);
  if (saved) {
    setenv(words::kWordsVariable, saved->c_str(), 1);
  } else {
    unsetenv(words::kWordsVariable);
  }
  std::filesystem::remove_all(dir);
}
