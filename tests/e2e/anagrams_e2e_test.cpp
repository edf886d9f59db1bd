// rotaletterino --anagrams: the lines it prints, its options, mistakes and exit statuses, and a
// terminal left untouched.
#include <gtest/gtest.h>

#include <algorithm>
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
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/rl-anagrams-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::FILE* f = std::fopen(list().c_str(), "w");
    // Case is mixed and the order is not alphabetical (roma before amor), so the expected AMOR,
    // ROMA cannot simply echo the file.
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
    "                  [--order best|words] [--words FILE] [--add-words FILE]\n"
    "                  [--with WORDS] [--without WORDS] [--lengths 5,4,3]\n"
    "                  [--drop LETTERS] [--add LETTERS] [--count] [--no-names]\n"
    "                  [--change] [--related] PHRASE\n";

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

TEST_F(AnagramsCommand, RelatedWordsFirstByTheSensesBesideTheList) {
  std::FILE* f = std::fopen((dir_ + "/parole.rank").c_str(), "w");
  std::fputs("# rotaletterino rank 1\nAMOR\t1500\t10\nMA\t400\t20000\nOR\t900\t0\nROMA\t1000\t20000000\n", f);
  std::fclose(f);
  // Asked for "roma", MA OR reads best; AMOR shares a sense with ROMA and, asked for, comes first.
  const std::vector<std::string> plain = {"--anagrams", "roma"};
  const std::vector<std::string> related = {"--anagrams", "--related", "roma"};
  EXPECT_EQ(run(plain, list()).out, "MA OR\nAMOR\nROMA\n");
  // No file of senses: nothing is related, the order stays.
  EXPECT_EQ(run(related, list()).out, "MA OR\nAMOR\nROMA\n");
  f = std::fopen((dir_ + "/parole.attinenze").c_str(), "w");
  std::fputs("# rotaletterino related 1\nAMOR\t3,8\nOR\t5\nROMA\t8\n", f);
  std::fclose(f);
  const Ran r = run(related, list());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "AMOR\nMA OR\nROMA\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(run(plain, list()).out, "MA OR\nAMOR\nROMA\n");
}

TEST_F(AnagramsCommand, OwnWordsJoinTheList) {
  std::FILE* f = std::fopen((dir_ + "/mie.txt").c_str(), "w");
  std::fputs("ramo\nmora\n", f);
  std::fclose(f);
  // The list's anagrams of "roma" and the two words of one's own beside them.
  const Ran plain = run({"--anagrams", "--order", "words", "--max-words", "1", "roma"}, list());
  EXPECT_EQ(plain.out, "AMOR\nROMA\n");
  const Ran own = run({"--anagrams", "--order", "words", "--max-words", "1", "--add-words", dir_ + "/mie.txt", "roma"},
                      list());
  EXPECT_EQ(own.status, 0);
  EXPECT_EQ(own.out, "AMOR\nMORA\nRAMO\nROMA\n");
  EXPECT_EQ(own.err, "");
  // A file that is not there is said, and nothing is printed.
  const Ran missing = run({"--anagrams", "--add-words", dir_ + "/manca.txt", "roma"}, list());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "rotaletterino: word file " + dir_ + "/manca.txt: no such file\n");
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
    // Without this, two equally empty answers would pass as equal.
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
  // The terminal layer turns each \n into \r\n on output, unlike the pipes above.
  EXPECT_NE(s.output().find("ACINO MODO\r\nMONDO CIAO\r\n"), std::string::npos) << s.output();
  EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << "no control sequence";
}

// The puzzle-maker's options, by words and best first (no ranking file: every word alike, so the
// two orders differ only in each line's words), with what each prints and its exit status.
TEST_F(AnagramsCommand, WordsGivenLeftOutDiagramsCountsAndLettersChanged) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--with", "ma", "roma"}, 0, "MA OR\n", ""},
      {{"--with", "Mà", "--with", "or", "roma"}, 0, "MA OR\n", ""},
      {{"--with", "or,ma", "roma"}, 0, "MA OR\n", ""},
      {{"--with=roma", "amor"}, 0, "ROMA\n", ""},
      {{"--with", "ma", "--max-words", "1", "roma"}, 0, "", ""},
      {{"--without", "ma", "roma"}, 0, "AMOR\nROMA\n", ""},
      {{"--without", "ma or", "roma"}, 0, "AMOR\nROMA\n", ""},
      // The diagram's order is the order shown.
      {{"--lengths", "4,5", "ciao mondo"}, 0, "MODO ACINO\nCIAO MONDO\n", ""},
      {{"--lengths", "(5 4)", "ciao mondo"}, 0, "ACINO MODO\nMONDO CIAO\n", ""},
      {{"--lengths", "5 4 = 9", "ciao mondo"}, 0, "ACINO MODO\nMONDO CIAO\n", ""},
      {{"--count", "roma"}, 0, "3\n", ""},
      {{"--count", "--with", "ma", "roma"}, 0, "1\n", ""},
      {{"--count", "--limit", "2", "roma"}, 0, "2\n", ""},
      {{"--count", "xyz"}, 0, "0\n", ""},
      {{"--no-names", "Don Iva"}, 0, "", ""},
      {{"--no-names", "--count", "Don Iva"}, 0, "0\n", ""},
      // A letter taken away or added by ?: each line after it.
      {{"--drop", "?", "roma"}, 0, "M: ORA\n", ""},
      {{"--add", "?", "mor"}, 0, "A: AMOR\nA: ROMA\nA: MA OR\n", ""},
      {{"--drop", "s", "--add", "m", "rosa"}, 0, "AMOR\nROMA\nMA OR\n", ""},
      {{"--change", "rosa"}, 0, "S>M: AMOR\nS>M: ROMA\nS>M: MA OR\n", ""},
      {{"--change", "--count", "rosa"}, 0, "3\n", ""},
      // What cannot be: the reason, exit status 2.
      {{"--with", "casa", "roma"}, 2, "", "rotaletterino: the word list has no word CASA (--with)\n"},
      {{"--with", "ciao", "roma"}, 2, "", "rotaletterino: the phrase cannot hold CIAO: it has no C left for it\n"},
      {{"--with", "ma", "--with", "ma", "roma"}, 2, "", "rotaletterino: the phrase cannot hold MA: it has no M left for it\n"},
      {{"--with", "modo", "--without", "modo", "ciao mondo"}, 2, "", "rotaletterino: MODO is given to both --with and --without\n"},
      {{"--with", "iva", "--no-names", "iva"}, 2, "",
       "rotaletterino: IVA is a proper name or acronym, which --no-names leaves out\n"},
      {{"--lengths", "3,3", "roma"}, 2, "", "rotaletterino: the lengths 3 3 add up to 6 letters, the phrase has 4\n"},
      {{"--lengths", "2,2", "--max-words", "1", "roma"}, 2, "",
       "rotaletterino: the lengths 2 2 are 2 words, more than --max-words 1\n"},
      {{"--with", "amor", "--lengths", "2,2", "roma"}, 2, "",
       "rotaletterino: the lengths 2 2 have no room for the words of --with\n"},
      {{"--drop", "z", "roma"}, 2, "", "rotaletterino: the phrase has no Z left to take away\n"},
      {{"--drop", "?????", "roma"}, 2, "", "rotaletterino: the phrase has fewer letters than are to be taken away\n"},
      {{"--lengths", "x", "roma"}, 2, "", "rotaletterino: option '--lengths' takes 5,4,3, not 'x'\n" + kUsage},
      {{"--lengths", "2 2 = 5", "roma"}, 2, "", "rotaletterino: option '--lengths' takes 5,4,3, not '2 2 = 5'\n" + kUsage},
      {{"--with", "!!", "roma"}, 2, "", "rotaletterino: option '--with' takes WORDS, not '!!'\n" + kUsage},
      {{"--count=1", "roma"}, 2, "", "rotaletterino: option '--count' takes no value\n" + kUsage},
  };
  for (const auto& c : cases) {
    for (const char* order : {"--order=words", "--order=best"}) {
      std::vector<std::string> args = c.args;
      args.insert(args.begin(), {"--anagrams", order});
      SCOPED_TRACE(testing::PrintToString(args));
      const Ran r = run(args, list());
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.err, c.err);
      if (std::string(order) == "--order=words") {
        EXPECT_EQ(r.out, c.out);
        continue;
      }
      // Best first: the same lines, as every word costs the same, each line's words maybe in
      // another order and equal scores by their words in list order.
      std::vector<std::string> got, want;
      const auto sorted_lines = [](const std::string& text, std::vector<std::string>& into) {
        std::size_t at = 0;
        while (at < text.size()) {
          const std::size_t end = text.find('\n', at);
          // The label, then the words as a sorted set.
          std::string line = text.substr(at, end - at);
          const std::size_t colon = line.find(": ");
          const std::string label = colon == std::string::npos ? "" : line.substr(0, colon + 2);
          std::vector<std::string> ws;
          for (std::size_t w = label.size(); w <= line.size();) {
            const std::size_t blank = std::min(line.find(' ', w), line.size());
            ws.push_back(line.substr(w, blank - w));
            w = blank + 1;
          }
          std::sort(ws.begin(), ws.end());
          std::string joined = label;
          for (const std::string& w : ws) joined += w + " ";
          into.push_back(joined);
          at = end + 1;
        }
        std::sort(into.begin(), into.end());
      };
      sorted_lines(r.out, got);
      sorted_lines(c.out, want);
      EXPECT_EQ(got, want);
    }
  }
}
