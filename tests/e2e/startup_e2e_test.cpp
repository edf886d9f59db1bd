// Before the first screen: the command line, a terminal type that cannot show a screen, and a
// program started without a controlling terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journey_steps.h"
#include "program_run.h"
#include "pty_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// The usage text to the byte: help must begin with it, and a refused command line must print it
// straight after its error line, so a new option in the program has to be added here too.
constexpr std::string_view kUsage =
    "Usage: rotaletterino [--help] [--version] [--window]\n"
    "       rotaletterino --anagrams [--max-words N] [--min-length N] [--limit N]\n"
    "                  [--order best|words] [--words FILE] [--add-words FILE]\n"
    "                  [--with WORDS] [--without WORDS] [--lengths 5,4,3]\n"
    "                  [--drop LETTERS] [--add LETTERS] [--count] [--no-names]\n"
    "                  [--change] [--related] PHRASE\n";

}  // namespace

TEST(Startup, CommandLineAnswersWithoutATerminal) {
  const Ran help = run_without_terminal({"--help"});
  EXPECT_EQ(help.status, 0);
  // Only the beginning is fixed; the phrases below may stand anywhere in the longer help.
  EXPECT_TRUE(help.out.starts_with(kUsage)) << help.out;
  for (const char* part : {"anagram workbench", "current folder", "--version", "man rotaletterino"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.err, "");

  const Ran version = run_without_terminal({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ROTALETTERINO V 1.4\n");
  EXPECT_EQ(version.err, "");

  const struct {
    std::vector<std::string> args;
    std::string error;
  } mistakes[] = {
      {{"--bogus"}, "rotaletterino: unknown option '--bogus'\n"},
      {{"prova.ana"}, "rotaletterino: unexpected argument 'prova.ana'\n"},
      {{"--version", "-x"}, ""},  // an answer ends the reading, as in the GNU tools
      {{"-x", "--version"}, "rotaletterino: unknown option '-x'\n"},
  };
  for (const auto& m : mistakes) {
    const Ran r = run_without_terminal(m.args);
    SCOPED_TRACE(m.args.front());
    // An empty error marks a command line that is accepted, so only its status is checked.
    if (m.error.empty()) {
      EXPECT_EQ(r.status, 0);
      continue;
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, m.error + std::string(kUsage));
  }
}

TEST(Startup, CommandLineInATerminalWritesNothingButTheAnswer) {
  const struct {
    const char* arg;
    int status;
    const char* shown;
  } cases[] = {
      {"--help", 0, "Usage: rotaletterino"},
      {"--version", 0, "ROTALETTERINO V 1.4"},
      {"--bogus", 2, "unknown option '--bogus'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    SessionOptions o;
    o.args = {c.arg};
    PtySession s(o);
    // wait_exit gives nothing after its timeout, which equals no status, so a program that hangs
    // fails here. It also reads to the last byte, so output() is complete for the checks below.
    EXPECT_EQ(s.wait_exit(), c.status);
    EXPECT_NE(s.output().find(c.shown), std::string::npos) << s.output();
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << "no control sequence";
    EXPECT_FALSE(std::filesystem::exists(s.dir() / "dir.dir"));
  }
}

TEST(Startup, NoTerminalTypeOrADumbOneIsRefusedWithoutAControlSequence) {
  const struct {
    const char* term;  // empty: unset
    const char* message;
  } cases[] = {
      {"dumb", "rotaletterino: TERM=dumb cannot show a full screen; run it in an xterm-compatible terminal"},
      {"", "rotaletterino: TERM is not set; run it in an xterm-compatible terminal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    SessionOptions o;
    // env is applied after TERM, so this entry replaces the default xterm-256color, and the empty
    // string of the second case unsets the variable.
    o.env = {{"TERM", c.term}};
    PtySession s(o);
    EXPECT_EQ(s.wait_exit(), 1);
    // The terminal's line discipline turns the program's "\n" into "\r\n". Comparing the whole
    // output also rules out any control sequence before or after the message.
    EXPECT_EQ(s.output(), std::string(c.message) + "\r\n");
  }
}

TEST(Startup, WithoutAControllingTerminalRunsOnStandardInputAndOutput) {
  SessionOptions o;
  o.launch = Launch::NoControllingTerminal;
  PtySession s(o);
  ASSERT_TRUE(at_start_screen(s)) << s.dump() << s.log();
  s.send(kDown);
  // The highlight starts on row 7, so one DOWN puts it on row 8: keys arrive through standard
  // input.
  ASSERT_TRUE(s.wait_until([&] { return highlighted_entry(s) == 8 && s.all_output_read(); })) << s.dump();
  // Without a controlling terminal the line discipline has no foreground group to send SIGINT to,
  // so byte 3 ends the program only if it is read as a key. The status is still 128 + 2.
  s.send("\x03");
  EXPECT_EQ(s.wait_exit(), 130);
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_FALSE(s.application_keypad());
  // Putting the saved title back must be the last thing written.
  EXPECT_TRUE(s.output().ends_with("\x1b[23;0t"));
}
