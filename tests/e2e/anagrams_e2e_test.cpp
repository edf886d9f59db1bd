// rotaletterino --anagrams: the lines it prints, its options, mistakes and exit statuses, and a
// terminal left untouched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_session.h"

using namespace e2e;

namespace {

// Runs the program with no terminal, the word list variable set to words (unset when empty).
Ran run(const std::vector<std::string>& args, const std::string& words) {
  return run_without_terminal(args, {{"ROTALETTERINO_WORDS", words}});
}

// A folder of the test's own with a small word list in it.
class AnagramsCommand : public testing::Test {
 protected:
  AnagramsCommand() {
    char tmpl[] = "/tmp/rl-anagrams-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::FILE* f = std::fopen(list().c_str(), "w");
    std::fputs("roma\namor\nora\nor\nma\nciao\nmondo\nacino\nmodo\nDon\nIVA\nvia\nl'amo\n", f);
    std::fclose(f);
    std::filesystem::create_directory(dir_ + "/cartella");
  }
  ~AnagramsCommand() override { std::filesystem::remove_all(dir_); }
  std::string list() const { return dir_ + "/parole.txt"; }
  std::string dir_;
};

const std::string kUsage =
    "Usage: rotaletterino [--help] [--version] [--window]\n"
    "       rotaletterino --anagrams [--max-words N] [--min-length N] [--limit N]\n"
    "                  [--order best|words] [--words FILE] PHRASE\n";

}  // namespace

TEST_F(AnagramsCommand, PrintsEveryWholeAnagramFewestWordsFirst) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--anagrams", "ciao mondo"}, "ACINO MODO\nMONDO CIAO\n"},
      // Folded as the list is: case and accents away, everything but letters left out, the
      // words of the phrase joined.
      {{"--anagrams", "Ciào,", "MONDO!"}, "ACINO MODO\nMONDO CIAO\n"},
      {{"--anagrams", "roma"}, "AMOR\nROMA\nMA OR\n"},
      {{"--anagrams", "--max-words", "1", "roma"}, "AMOR\nROMA\n"},
      {{"--anagrams", "--min-length=3", "roma"}, "AMOR\nROMA\n"},
      {{"--anagrams", "roma", "--limit", "2"}, "AMOR\nROMA\n"},
      {{"--anagrams", "--limit=4", "roma"}, "AMOR\nROMA\nMA OR\n"},
      {{"--anagrams", "--", "--roma"}, "AMOR\nROMA\nMA OR\n"},
      // Names and acronyms count here, as in the other generators.
      {{"--anagrams", "Don Iva"}, "DON IVA\nDON VIA\n"},
      {{"--anagrams", "xyz"}, ""},
  };
  for (auto c : cases) {
    c.args.insert(c.args.begin() + 1, "--order=words");
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Ran r = run(c.args, list());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(AnagramsCommand, BestFirstByTheRankFileBesideTheList) {
  // The ranking file beside the list: MA and OR common, ORA a preposition-free noun.
  std::FILE* f = std::fopen((dir_ + "/parole.rank").c_str(), "w");
  std::fputs("# rotaletterino rank 1\nAMOR\t1500\t10\nMA\t400\t20000\nOR\t900\t0\nORA\t700\t200000\n"
             "ROMA\t1000\t20000000\n",
             f);
  std::fclose(f);
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // ROMA is the question's own word: worth less than the others.
      {{"--anagrams", "roma"}, "MA OR\nAMOR\nROMA\n"},
      {{"--anagrams", "--order", "best", "--limit", "1", "roma"}, "MA OR\n"},
      {{"--anagrams", "amor"}, "ROMA\nMA OR\nAMOR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Ran r = run(c.args, list());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // --words names the list in place of the variable's.
  std::vector<std::string> args = {"--anagrams", "--words", list(), "--limit=1", "amor"};
  const Ran r = run(args, dir_ + "/manca.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ROMA\n");
}

TEST_F(AnagramsCommand, AListOverSixteenMebibytesIsReadWhole) {
  // 17 MiB of words the phrase cannot use, then the two it can.
  const std::string big = dir_ + "/grande.txt";
  std::FILE* f = std::fopen(big.c_str(), "w");
  const std::string line = "zzzzzzzzzzzzzzz\n";
  for (std::size_t written = 0; written < (std::size_t{17} << 20); written += line.size()) std::fputs(line.c_str(), f);
  std::fputs("comando\nio\n", f);
  std::fclose(f);
  const Ran r = run({"--anagrams", "--order=words", "comando io"}, big);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "COMANDO IO\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(AnagramsCommand, WhatCannotBeDoneIsSaid) {
  // A letter more than 255 times: said, not an empty answer.
  const Ran many = run({"--anagrams", std::string(256, 'a') + std::string(256, 'b')}, list());
  EXPECT_EQ(many.status, 2);
  EXPECT_EQ(many.out, "");
  EXPECT_EQ(many.err, "rotaletterino: the phrase has the letter A more than 255 times: too long to search\n");
  // Output that cannot be written: said on standard error.
  const Ran full = run({"--anagrams", "roma", ">/dev/full"}, list());
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("rotaletterino: the anagrams could not be written: "), std::string::npos) << full.err;
}

TEST_F(AnagramsCommand, MistakesAndAMissingListAreToldOnStandardError) {
  const struct {
    std::vector<std::string> args;
    std::string words;  // the variable; empty: unset
    int status;
    std::string err;
  } cases[] = {
      {{"--anagrams"}, "", 2, "rotaletterino: --anagrams needs a phrase\n" + kUsage},
      {{"--anagrams", "!!"}, "", 2, "rotaletterino: --anagrams needs a phrase with letters\n" + kUsage},
      {{"--anagrams", "--max-words", "0", "roma"}, "", 2,
       "rotaletterino: option '--max-words' needs a whole number of at least 1, not '0'\n" + kUsage},
      {{"--anagrams", "--min-length", "tre", "roma"}, "", 2,
       "rotaletterino: option '--min-length' needs a whole number of at least 1, not 'tre'\n" + kUsage},
      {{"--anagrams", "roma", "--limit"}, "", 2, "rotaletterino: option '--limit' needs a number\n" + kUsage},
      {{"--anagrams", "--bogus", "roma"}, "", 2, "rotaletterino: unknown option '--bogus'\n" + kUsage},
      {{"--anagrams", "--order", "random", "roma"}, "", 2,
       "rotaletterino: option '--order' takes best|words, not 'random'\n" + kUsage},
      {{"--anagrams", "roma"}, "missing", 1,
       "rotaletterino: word list MISSING (named by ROTALETTERINO_WORDS): no such file\n"},
      {{"--anagrams", "roma"}, "folder", 1, "rotaletterino: word list FOLDER: not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + c.words);
    const std::string words = c.words == "missing" ? dir_ + "/manca.txt"
                              : c.words == "folder"  ? dir_ + "/cartella"
                                                     : list();
    const Ran r = run(c.args, words);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    std::string err = c.err;
    if (const std::size_t at = err.find("MISSING"); at != std::string::npos) err.replace(at, 7, dir_ + "/manca.txt");
    if (const std::size_t at = err.find("FOLDER"); at != std::string::npos) err.replace(at, 6, dir_ + "/cartella");
    EXPECT_EQ(r.err, err);
  }
}

TEST_F(AnagramsCommand, ShortOptionsAnswerAsTheLongOnes) {
  for (const auto& [short_name, long_name] : {std::pair{"-h", "--help"}, std::pair{"-V", "--version"}}) {
    SCOPED_TRACE(short_name);
    const Ran a = run({short_name}, list());
    const Ran b = run({long_name}, list());
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_FALSE(a.out.empty());
  }
  const Ran help = run({"--help"}, list());
  for (const char* part : {"-h, --help", "-V, --version", "--anagrams PHRASE", "--max-words N", "--min-length N",
                           "--limit N"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
}

TEST_F(AnagramsCommand, InATerminalItWritesTheLinesAndNothingElse) {
  SessionOptions o;
  o.args = {"--anagrams", "ciao mondo"};
  o.env = {{"ROTALETTERINO_WORDS", list()}};
  PtySession s(o);
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_NE(s.output().find("ACINO MODO\r\nMONDO CIAO\r\n"), std::string::npos) << s.output();
  EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << "no control sequence";
}
