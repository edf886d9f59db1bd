// The real program in a pseudo-terminal: the start screen as shown, keys as terminals send them, ESC timing, the keypad,
// a window too small, resize, the terminal restored.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

#include "journey_steps.h"
#include "pty_session.h"

using e2e::PtySession;
using e2e::expect_modes_restored;
using e2e::occurrences;
using e2e::SessionOptions;
using namespace std::chrono_literals;

namespace {

constexpr const char* kBanner = "        R O T A L E T T E R I N O  V 1.4";

// Starts the program and waits for its start screen.
void start(PtySession& s) {
  ASSERT_TRUE(s.wait_for_text(25, "(F1=HELP)")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "R O T A L E T T E R I N O")) << s.dump();
}

// The row of the highlighted start menu entry (red on white), or 0.
int highlighted(const PtySession& s) {
  for (int r = 7; r <= 9; ++r) {
    if (s.cell(r, 4).bg == 15) return r;
  }
  return 0;
}

bool highlight_on(PtySession& s, int row) {
  return s.wait_until([&] { return highlighted(s) == row; });
}

void expect_restored(PtySession& s) {
  expect_modes_restored(s);
  // The user's cursor style and window title come back.
  const std::string& out = s.output();
  EXPECT_NE(out.find("\x1b[0 q"), std::string::npos);
  EXPECT_TRUE(out.ends_with("\x1b[23;0t")) << "the title is popped last";
}

}  // namespace

TEST(Terminal, StartScreenTextColoursAndBlink) {
  PtySession s;
  start(s);
  EXPECT_EQ(s.row(1), kBanner);
  for (int c : {1, 9, 50}) {  // blinking bright white on blue across the banner, blanks included
    const e2e::ShownCell cell = s.cell(1, c);
    EXPECT_EQ(cell.fg, 15) << c;
    EXPECT_EQ(cell.bg, 1) << c;
    EXPECT_TRUE(cell.blink) << c;
  }
  EXPECT_EQ(s.row(5), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(s.cell(5, 1).fg, 14);
  EXPECT_EQ(s.row(7), "   Nuova frase da anagrammare");
  EXPECT_EQ(s.row(8), "   Carica un file (*.ANA) dal disco");
  EXPECT_EQ(s.row(9), "   Fine programma !!");
  EXPECT_EQ(s.cell(7, 4).fg, 4);
  EXPECT_EQ(s.cell(7, 4).bg, 15);
  EXPECT_EQ(s.cell(7, 36).bg, 15) << "the highlight spans the 36-character entry";
  EXPECT_EQ(s.cell(8, 4).fg, 15);
  EXPECT_EQ(s.cell(8, 4).bg, 0);
  EXPECT_FALSE(s.cell(7, 4).blink);

  EXPECT_EQ(s.row(25).substr(42), "(F1=HELP)");
  const e2e::ShownCell help = s.cell(25, 43);
  EXPECT_EQ(help.text, "(");
  EXPECT_EQ(help.fg, 1);
  EXPECT_EQ(help.bg, 15);
  EXPECT_TRUE(help.blink);
  EXPECT_EQ(s.cell(25, 42).text, " ");

  EXPECT_TRUE(s.alternate_screen());
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_EQ(s.title(), "ROTALETTERINO V 1.4");
}

TEST(Terminal, ArrowsMoveTheMenuInBothCursorKeyModes) {
  PtySession s;
  start(s);
  ASSERT_EQ(highlighted(s), 7);
  s.send("\x1b[B");  // normal cursor mode
  ASSERT_TRUE(highlight_on(s, 8)) << s.dump();
  s.send("\x1bOB");  // application cursor mode
  ASSERT_TRUE(highlight_on(s, 9));
  s.send("\x1bOA");
  ASSERT_TRUE(highlight_on(s, 8));
  s.send("\x1b[A");
  ASSERT_TRUE(highlight_on(s, 7));
  s.send("\x1b[A");  // wraps round to the last entry
  ASSERT_TRUE(highlight_on(s, 9));
  EXPECT_EQ(s.cell(7, 4).bg, 0) << "the old highlight is gone";
}

TEST(Terminal, F1OpensHelpAndAKeyBringsTheStartScreenBack) {
  PtySession s;
  start(s);
  s.send("\x1bOP");
  ASSERT_TRUE(s.wait_for_text(1, "MENU' INIZIALE")) << s.dump();
  EXPECT_EQ(s.row(1), "1                              MENU' INIZIALE");
  EXPECT_EQ(s.cell(1, 70).bg, 15) << "a white page";
  ASSERT_TRUE(s.wait_for_text(25, "Premi un tasto per tornare al programma !")) << s.dump();
  s.send("x");
  ASSERT_TRUE(s.wait_for_text(1, "R O T A L E T T E R I N O")) << s.dump();
  EXPECT_EQ(s.row(7), "   Nuova frase da anagrammare");
  EXPECT_EQ(s.cell(10, 70).bg, 0) << "no white left over from the help page";
}

TEST(Terminal, LoneEscAfterTheDelayIsNotTheStartOfASequence) {
  PtySession s;
  start(s);
  // ESC, then the rest of a DOWN once the program has taken the ESC on its own: "[" and "B"
  // are two ordinary keys, which the menu ignores.
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_log("key ESC")) << s.log();
  s.send("[B");
  ASSERT_TRUE(s.wait_for_log("key 'B'")) << s.log();
  EXPECT_EQ(highlighted(s), 7);
  // The same bytes written together, as a terminal does, are one DOWN.
  s.send("\x1b[B");
  ASSERT_TRUE(highlight_on(s, 8)) << s.log();
  EXPECT_EQ(s.log().find("key '['"), s.log().rfind("key '['")) << "only the first [ was typed";
}

TEST(Terminal, EscAndTheRestOfASequenceAFewMsApartAreOneKey) {
  PtySession s;
  start(s);
  s.send("\x1b");
  std::this_thread::sleep_for(2ms);
  s.send("[B");
  ASSERT_TRUE(highlight_on(s, 8)) << s.log();
  EXPECT_EQ(s.log().find("key ESC"), std::string::npos);
}

TEST(Terminal, EscdelayIsHonoured) {
  SessionOptions o;
  o.env = {{"ESCDELAY", "1000"}};
  PtySession s(o);
  start(s);
  // 100 ms apart: past the usual 25 ms, well within the second asked for.
  s.send("\x1b", 100ms);
  s.send("[B");
  ASSERT_TRUE(highlight_on(s, 8)) << s.log();
  EXPECT_EQ(s.log().find("key ESC"), std::string::npos);
  // A lone ESC still comes, once the second has passed.
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_log("key ESC")) << s.log();
}

TEST(Terminal, KeypadEnterIsEnter) {
  PtySession s;
  start(s);
  EXPECT_TRUE(s.application_keypad()) << "so that tmux sends ESC O M, not a line feed";
  s.press_keypad_enter();  // as the terminal encodes it: libvterm, like tmux, sends a line feed outside the mode
  ASSERT_TRUE(s.wait_for_text(1, "NUOVA FRASE DA ANAGRAMMARE !")) << s.dump() << s.log();
}

TEST(Terminal, MouseReportsOfEveryEncodingAreSwallowedWhole) {
  // Left reporting by another program, a terminal sends them on every click.
  PtySession s;
  start(s);
  const std::size_t keys_before = occurrences(s.log(), "\nkey ");
  s.send("\x1b[M !!");                    // X10
  s.send("\x1b[M#\xc2\x80\xc3\x81");    // X10 in UTF-8 mode (1005)
  s.send("\x1b[<0;12;5M\x1b[<0;12;5m");   // SGR (1006), press and release
  s.send("\x1b[32;12;5M");                // urxvt (1015)
  s.send("\x1b[B");
  ASSERT_TRUE(highlight_on(s, 8)) << s.log();
  const std::string log = s.log();
  EXPECT_EQ(occurrences(log, "\nkey "), keys_before + 1) << log;
}

TEST(Terminal, RestoredAfterTheFarewell) {
  SessionOptions o;
  o.kitty = true;  // the program pushes kitty keyboard flags; they must be popped
  PtySession s(o);
  start(s);
  ASSERT_TRUE(s.wait_until([&] { return s.kitty_depth() == 1; })) << "flags pushed after the answer";
  s.send("\x1b[A");
  ASSERT_TRUE(highlight_on(s, 9));
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(25, "Press any key to continue")) << s.dump();
  EXPECT_NE(s.row(1).find("Grazie da Zorbo per aver usato ROTALETTERINO !!"), std::string::npos);
  s.send("\x1b[27u");  // ESC as a kitty terminal sends it
  EXPECT_EQ(s.wait_exit(), 0);
  expect_restored(s);
}

TEST(Terminal, CtrlCEndsAtOnceAndRestores) {
  PtySession s;
  start(s);
  s.send("\x03");
  EXPECT_EQ(s.wait_exit(), 130);
  expect_restored(s);
}

TEST(Terminal, SignalsEndTheProgramAndRestore) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SessionOptions o;
    o.kitty = true;
    PtySession s(o);
    start(s);
    ASSERT_TRUE(s.wait_until([&] { return s.kitty_depth() == 1; }));
    s.signal(sig);
    EXPECT_EQ(s.wait_exit(), 128 + sig) << sig;
    expect_restored(s);
  }
}

// The state of the program's process as the kernel tells it: 'S' asleep, 'R' running.
char process_state(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// A signal cuts the key wait short however many come, and the wait that follows is asleep again:
// it neither spins on a descriptor left non-blocking nor misses the next key.
TEST(Terminal, SignalsWhileWaitingForAKeyAreSeenAndTheWaitSleepsAgain) {
  PtySession s;
  start(s);
  for (int i = 0; i < 20; ++i) s.signal(SIGWINCH);
  ASSERT_TRUE(s.wait_for_log("resize")) << s.log();
  s.signal(SIGCONT);  // as after a stop the program could not see: the whole frame again
  ASSERT_TRUE(s.wait_for_log("continued")) << s.log();
  ASSERT_TRUE(s.wait_until([&] { return s.all_output_read(); }));
  s.pump_for(100ms);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(process_state(s.program_pid()), 'S') << "sample " << i;
    s.pump_for(20ms);
  }
  EXPECT_EQ(s.row(1).substr(0, std::string_view(kBanner).size()), kBanner);
  s.send("\x1b[B");
  ASSERT_TRUE(highlight_on(s, 8)) << s.dump();
  s.signal(SIGTERM);
  EXPECT_EQ(s.wait_exit(), 128 + SIGTERM);
  expect_restored(s);
}

TEST(Terminal, TooSmallShowsANoteAndEnlargingRedrawsEverything) {
  PtySession s;
  start(s);
  s.resize(20, 70);
  ASSERT_TRUE(s.wait_for_text(1, "Finestra troppo piccola")) << s.dump();
  EXPECT_NE(s.row(2).find("80x25"), std::string::npos);
  s.send("\x1b[B");  // keys typed meanwhile are not acted on
  ASSERT_TRUE(s.wait_for_log("in  \\x1B[B")) << s.log();
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text(1, "R O T A L E T T E R I N O")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(25, "(F1=HELP)")) << s.dump();
  EXPECT_EQ(s.row(5), "Sposta con i cursori ↓ ↑ e scegli con INVIO");
  EXPECT_EQ(s.row(7), "   Nuova frase da anagrammare");
  EXPECT_EQ(highlighted(s), 7);
  EXPECT_EQ(s.cell(1, 1).bg, 1);
  // The menu still answers.
  s.send("\x1b[B");
  ASSERT_TRUE(highlight_on(s, 8));
}

TEST(Terminal, TooSmallAtTheStartAsksForTheSizeAndSaysWhatToDo) {
  SessionOptions o;
  o.rows = 24;
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(1, "Finestra troppo piccola: 80x24.")) << s.dump();
  EXPECT_EQ(s.row(2), "Allargala ad almeno 80x25");
  EXPECT_EQ(s.row(3), "o premi CTRL+C per uscire.");
  const std::string& out = s.output();
  ASSERT_NE(out.find("\x1b[8;25;80t"), std::string::npos) << "xterm asked for 80x25 first";
  EXPECT_LT(out.find("\x1b[8;25;80t"), out.find("Finestra"));
  s.resize(25, 80);  // as xterm does on the request
  ASSERT_TRUE(s.wait_for_text(1, "R O T A L E T T E R I N O")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(25, "(F1=HELP)")) << s.dump();
  EXPECT_EQ(s.row(7), "   Nuova frase da anagrammare");
  EXPECT_EQ(s.row(2), "");
  s.send("\x1b[B");
  ASSERT_TRUE(highlight_on(s, 8));
}

TEST(Terminal, ALargerWindowIsAskedForOnlyWhereItCanGrow) {
  struct Case {
    const char* term;
    int rows, cols;
    const char* request;  // empty: none
  } const cases[] = {
      {"xterm-256color", 20, 100, "\x1b[8;25;100t"},  // never narrower than the window is
      {"rxvt-unicode-256color", 25, 70, "\x1b[8;25;80t"},
      {"screen-256color", 24, 80, ""},  // a tmux or screen pane
      {"tmux-256color", 24, 80, ""},
      {"linux", 24, 80, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    SessionOptions o;
    o.term = c.term;
    o.rows = c.rows;
    o.cols = c.cols;
    PtySession s(o);
    ASSERT_TRUE(s.wait_for_text(1, "Finestra troppo piccola")) << s.dump();
    EXPECT_EQ(occurrences(s.output(), "\x1b[8;"), *c.request ? 1u : 0u);
    if (*c.request) {
      EXPECT_NE(s.output().find(c.request), std::string::npos);
    }
    // Not asked again for a size it was asked from (a terminal that cannot grow); asked again
    // for a new one.
    s.signal(SIGWINCH);
    ASSERT_TRUE(s.wait_for_log("resize")) << s.log();
    s.resize(c.rows - 1, c.cols);
    ASSERT_TRUE(s.wait_for_text(1, "x" + std::to_string(c.rows - 1) + ".")) << s.dump();
    EXPECT_EQ(occurrences(s.output(), "\x1b[8;"), *c.request ? 2u : 0u);
    // CTRL+C, as the note says, leaves with the terminal as it was.
    s.send("\x03");
    EXPECT_EQ(s.wait_exit(), 130);
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_FALSE(s.application_keypad());
  }
}

TEST(Terminal, WithoutUtf8LocaleShowsAsciiStandIns) {
  SessionOptions o;
  o.env = {{"LANG", "C"}};
  PtySession s(o);
  start(s);
  EXPECT_EQ(s.row(5), "Sposta con i cursori v ^ e scegli con INVIO");
}

TEST(Terminal, TheDebugLogIsOnlyEverARegularFile) {
  const std::filesystem::path outside = std::filesystem::temp_directory_path() / ("rl-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(outside);
  const std::filesystem::path target = outside / "elsewhere.txt";
  std::ofstream(target) << "";
  std::filesystem::create_symlink(target, outside / "link.log");
  ASSERT_EQ(::mkfifo((outside / "fifo.log").c_str(), 0600), 0);
  for (const char* name : {"link.log", "fifo.log"}) {
    SessionOptions o;
    o.env = {{"RL_DEBUG_LOG", (outside / name).string()}};
    PtySession s(o);
    start(s);  // a FIFO would have held the program in its open
    s.send("\x03");
    EXPECT_EQ(s.wait_exit(), 130) << name;
  }
  EXPECT_EQ(std::filesystem::file_size(target), 0u) << "appended through the link";
  EXPECT_TRUE(std::filesystem::is_symlink(outside / "link.log"));
  std::filesystem::remove_all(outside);
}
