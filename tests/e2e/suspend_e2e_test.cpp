// CTRL+Z and stops from outside: the real program as a shell's job, stopped with the terminal as
// it found it, continued with every mode back and the whole frame drawn again.
#include <gtest/gtest.h>

#include <csignal>

#include "journey_steps.h"
#include "pty_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view kCtrlZ = "\x1a";

SessionOptions as_job() {
  SessionOptions o;
  o.launch = Launch::ForegroundJob;
  o.kitty = true;  // flags pushed, to be popped on the stop and pushed again after it
  return o;
}

void start(PtySession& s) {
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.kitty_depth() == 1 && s.all_output_read(); }));
}

bool highlight_on(PtySession& s, int row) {
  return s.wait_until([&] { return highlighted_entry(s) == row && s.all_output_read(); });
}

// The terminal as the program found it: the user's screen, cursor and its style, keyboard modes,
// colours and title.
void expect_as_found(PtySession& s) {
  expect_modes_restored(s);
  const std::string& out = s.output();
  EXPECT_EQ(occurrences(out, "\x1b[22;0t"), occurrences(out, "\x1b[23;0t")) << "every title saved is put back";
  EXPECT_GT(out.rfind("\x1b[0 q"), out.rfind("\x1b[?25l")) << "the user's cursor style after the last frame";
  EXPECT_GT(out.rfind("\x1b[0m"), out.rfind("\x1b[0;")) << "colours reset after the last one set";
}

// The program drew the start screen whole, from a cleared screen, after output position from.
bool whole_start_screen_since(const PtySession& s, std::size_t from) {
  const std::string fresh = s.output().substr(from);
  return fresh.find("\x1b[2J") != std::string::npos && fresh.find("R O T A L E T T E R I N O") != std::string::npos &&
         fresh.find("Nuova frase da anagrammare") != std::string::npos && fresh.find("(F1=HELP)") != std::string::npos;
}

bool screen_shows(const PtySession& s, std::string_view text) {
  return s.dump().find(text) != std::string::npos;
}

}  // namespace

TEST(Suspend, CtrlZStopsWithTheTerminalAsFoundAndFgBringsEverythingBack) {
  PtySession s(as_job());
  start(s);
  EXPECT_TRUE(s.application_keypad());
  // A DOWN before CTRL+Z and one after it, in one read: neither is lost, and the stop comes
  // between them.
  s.send(std::string(kDown) + std::string(kCtrlZ) + std::string(kDown));
  const auto stopped = s.wait_stopped();
  ASSERT_TRUE(stopped) << s.log();
  EXPECT_TRUE(stopped->canonical) << "the terminal's line mode is back while the program is stopped";
  EXPECT_TRUE(stopped->echo);
  expect_as_found(s);
  const std::string log = s.log();
  EXPECT_LT(log.find("key DOWN"), log.find("suspend")) << log;
  EXPECT_EQ(log.find("key DOWN", log.find("suspend")), std::string::npos) << "the second DOWN waits for the program";

  const std::size_t at_stop = s.output().size();
  s.continue_in_foreground();
  ASSERT_TRUE(highlight_on(s, 9)) << s.dump() << s.log();
  EXPECT_TRUE(whole_start_screen_since(s, at_stop));
  EXPECT_TRUE(s.alternate_screen());
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_TRUE(s.application_keypad());
  EXPECT_EQ(s.kitty_depth(), 1);
  EXPECT_NE(s.output().find("\x1b]2;ROTALETTERINO V 1.4", at_stop), std::string::npos) << "the title set again";
  EXPECT_EQ(s.row(9), "   Fine programma !!");

  // Raw mode is back: ENTER arrives as ENTER (a line mode would make it a line feed, CTRL+ENTER).
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(25, "Press any key to continue")) << s.dump();
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
  expect_as_found(s);
}

TEST(Suspend, AStopFromOutsideIsFollowedByTheWholeFrameAndWorkingKeys) {
  for (int sig : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(sig == SIGTSTP ? "SIGTSTP" : "SIGSTOP");
    PtySession s(as_job());
    start(s);
    s.send(kDown);
    ASSERT_TRUE(highlight_on(s, 8));
    s.signal(sig);
    const auto stopped = s.wait_stopped();
    ASSERT_TRUE(stopped) << s.log();
    if (sig == SIGTSTP) {
      // Caught: the program puts the terminal back before it stops.
      EXPECT_TRUE(stopped->canonical);
      expect_as_found(s);
    } else {
      // Not to be caught: the shell finds raw mode and writes its notice over the program's screen.
      EXPECT_FALSE(stopped->canonical);
      EXPECT_TRUE(screen_shows(s, "Stopped")) << s.dump();
    }
    const std::size_t at_stop = s.output().size();
    s.continue_in_foreground();
    ASSERT_TRUE(s.wait_until([&] { return whole_start_screen_since(s, at_stop) && s.all_output_read(); })) << s.dump();
    EXPECT_FALSE(screen_shows(s, "Stopped")) << s.dump();
    EXPECT_EQ(highlighted_entry(s), 8);
    EXPECT_TRUE(s.application_keypad());
    EXPECT_EQ(s.kitty_depth(), 1);
    // The shell put its own line mode back while the program was stopped: keys work again only
    // if the program took raw mode back.
    s.send(kDown);
    ASSERT_TRUE(highlight_on(s, 9)) << s.dump();
    s.send(kEnter);
    ASSERT_TRUE(s.wait_for_text(25, "Press any key to continue")) << s.dump();
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);
    expect_as_found(s);
  }
}

TEST(Suspend, WithoutAShellToComeBackToCtrlZIsIgnored) {
  // Straight under the terminal, the program leads its own session: a stop would be discarded,
  // or would leave it stopped with nobody to continue it.
  PtySession s;
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  s.send(kCtrlZ);
  ASSERT_TRUE(s.wait_for_log("suspend: no shell")) << s.log();
  s.send(kDown);
  ASSERT_TRUE(highlight_on(s, 8)) << s.dump();
  EXPECT_TRUE(s.alternate_screen());
  EXPECT_EQ(s.output().find("\x1b[?1049l"), std::string::npos) << "the screen was never left";
}
