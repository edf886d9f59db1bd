// The ways the real program ends or meets an awkward terminal: a failed save, signals mid-task, the
// terminal closed, a resize on the workbench, terminals of eight colours and a locale without UTF-8.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "journey_steps.h"
#include "pty_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

void expect_restored(PtySession& s) {
  expect_modes_restored(s);
  const std::string& out = s.output();
  const std::size_t reset = out.rfind("\x1b[0 q");
  ASSERT_NE(reset, std::string::npos) << "the user's cursor style comes back";
  if (const std::size_t block = out.rfind("\x1b[1 q"); block != std::string::npos) {
    EXPECT_GT(reset, block) << "after the last block cursor";
  }
  EXPECT_GT(out.rfind("\x1b[0m"), out.rfind("\x1b[0;")) << "colours reset after the last one set";
  EXPECT_TRUE(out.ends_with("\x1b[23;0t")) << "the title is popped last";
}

// From the start screen to the phrase screen of a typed phrase.
void to_phrase_screen(PtySession& s, std::string_view typed) {
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(choose(s, "Nuova frase da anagrammare")) << s.dump();
  ASSERT_TRUE(prompt_ready(s, 9)) << s.dump();
  s.send(typed);
  ASSERT_TRUE(s.wait_for_text(9, typed)) << s.dump();
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(17, "Anagramma la frase")) << s.dump();
}

// The workbench of phrase CANE with C and A typed, in swap/move mode: block cursor on A.
void to_swap_mode(PtySession& s) {
  to_phrase_screen(s, "cane");
  ASSERT_TRUE(choose(s, "Anagramma la frase")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo INSERT/CANC")) << s.dump();
  s.send("ca");
  ASSERT_TRUE(s.wait_until([&] { return s.row(6) == "CA" && s.all_output_read(); })) << s.dump();
  s.send(kInsert);
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo SCAMBIA/SPOSTA")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.block_cursor() && s.cursor_visible() && s.cursor_col() == 2; }));
}

bool any_byte_above_ascii(const std::string& bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

// No failure reachable from the terminal ends the program through the trap any more: a save
// that fails for another reason than 53 or 58 shows the number with its cause and goes on. This
// is that path (the working folder deleted under the program), ending in the farewell with the
// terminal as it was.
TEST(Exits, FailedSaveShowsTheNumberAndTheProgramGoesOnToARestoredExit) {
  SessionOptions o;
  o.kitty = true;
  PtySession s(o);
  to_phrase_screen(s, "cane");
  std::filesystem::remove_all(s.dir());
  ASSERT_TRUE(choose(s, "Salva la frase in un file")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(1, "SALVA LA FRASE O LA LISTA IN UN FILE")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible() && s.all_output_read(); })) << s.dump();
  s.send("prova");
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(1, "ERRORE n.")) << s.dump();
  EXPECT_EQ(s.row(1), "ERRORE n. 75  !! la cartella di lavoro non esiste più. Premi un tasto");
  EXPECT_EQ(s.cell(1, 1).bg, 4) << "shown as a message";
  s.send("x");
  // The prompt again; an empty answer gives up and the phrase screen comes back.
  ASSERT_TRUE(s.wait_for_text(1, "SALVA LA FRASE O LA LISTA IN UN FILE")) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.cursor_visible() && s.all_output_read(); })) << s.dump();
  s.send(kEnter);
  ASSERT_TRUE(s.wait_for_text(12, "CANE")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(20, "Salva la frase in un file")) << "still not tied to a file\n" << s.dump();
  EXPECT_FALSE(std::filesystem::exists(s.dir())) << "nothing made the folder again";

  ASSERT_TRUE(choose(s, "Riparti dall'inizio")) << s.dump();
  ASSERT_TRUE(at_start_screen(s)) << s.dump();
  ASSERT_TRUE(choose(s, "Fine programma !!")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(25, "Press any key to continue")) << s.dump();
  ASSERT_EQ(s.kitty_depth(), 1);
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
  expect_restored(s);
}

TEST(Exits, HangUpMidTaskRestoresTheTerminal) {
  {  // at a line prompt, the cursor shown for typing
    SessionOptions o;
    o.kitty = true;
    PtySession s(o);
    ASSERT_TRUE(at_start_screen(s)) << s.dump();
    ASSERT_TRUE(choose(s, "Nuova frase da anagrammare")) << s.dump();
    ASSERT_TRUE(prompt_ready(s, 9)) << s.dump();
    s.send("cia");
    ASSERT_TRUE(s.wait_for_text(9, "? cia")) << s.dump();
    ASSERT_TRUE(s.cursor_visible());
    ASSERT_EQ(s.kitty_depth(), 1) << "keyboard flags pushed, to be popped";
    s.signal(SIGHUP);
    EXPECT_EQ(s.wait_exit(), 128 + SIGHUP);
    expect_restored(s);
  }
  {  // on the workbench in swap/move mode, the block cursor shown
    PtySession s;
    to_swap_mode(s);
    s.signal(SIGHUP);
    EXPECT_EQ(s.wait_exit(), 128 + SIGHUP);
    expect_restored(s);
  }
}

// Words of one to three letters from thirteen: a phrase of their letters has whole anagrams by
// the million, so the search is still working while the test sends its signals.
std::string short_words() {
  const std::string_view letters = "abcdeilmnorst";
  std::string out;
  for (char a : letters) {
    out += std::string{a} + "\n";
    for (char b : letters) {
      out += std::string{a, b} + "\n";
      for (char c : letters) out += std::string{a, b, c} + "\n";
    }
  }
  return out;
}

// The threads of a process other than its first.
std::vector<int> other_threads(int pid) {
  std::vector<int> out;
  for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    const int tid = std::stoi(t.path().filename().string());
    if (tid != pid) out.push_back(tid);
  }
  return out;
}

// While the whole-anagram search runs in a thread of its own, a signal is acted on at once
// whichever thread takes it: the window made smaller and larger again, then SIGTERM sent to the
// search's own thread.
TEST(Exits, SignalsDuringAWholeAnagramSearchAreActedOnAtOnce) {
  SessionOptions o;
  o.files = {{"parole.txt", short_words()}};
  o.env = {{"ROTALETTERINO_WORDS", "parole.txt"}};
  PtySession s(o);
  to_phrase_screen(s, "abcdeilmnorstabcdeilmnorst");
  ASSERT_TRUE(choose(s, "Anagramma la frase")) << s.dump();
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo INSERT/CANC")) << s.dump();
  s.send("\x1bOR");  // F3
  ASSERT_TRUE(s.wait_for_text(1, "ANAGRAMMI CHE USANO TUTTO IL RESIDUO")) << s.dump();
  s.send("+++++++++");  // at most 12 words: millions of anagrams
  ASSERT_TRUE(s.wait_until([&] { return s.row(5).find("al massimo 12 parole") != std::string::npos; })) << s.dump();
  ASSERT_TRUE(s.wait_until([&] { return s.row(3).find("ricerca in corso") != std::string::npos; })) << s.dump();
  const std::vector<int> search = other_threads(s.program_pid());
  ASSERT_EQ(search.size(), 1u) << "the search has a thread of its own";

  s.resize(24, 80);
  ASSERT_TRUE(s.wait_for_text(1, "Finestra troppo piccola", 2s)) << s.dump();
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text(1, "        ANAGRAMMI CHE USANO TUTTO IL RESIDUO", 2s)) << s.dump();
  ASSERT_NE(s.row(3).find("ricerca in corso"), std::string::npos) << "still searching: " << s.dump();
  ASSERT_EQ(syscall(SYS_tgkill, s.program_pid(), search[0], SIGTERM), 0);
  EXPECT_EQ(s.wait_exit(2s), 128 + SIGTERM);
  expect_restored(s);
}

TEST(Exits, ATerminalThatStopsReadingNeverKeepsTheProgramFromEnding) {
  const struct {
    const char* how;
    int sig;  // 0: CTRL+C typed
    int status;
  } cases[] = {{"CTRL+C", 0, 130}, {"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    PtySession s;
    ASSERT_TRUE(at_start_screen(s)) << s.dump();
    // Help opened and closed 40 times, about 4.5 KB a screen, and nothing read: the terminal's
    // buffer fills and the program waits to write.
    std::string keys;
    for (int i = 0; i < 40; ++i) keys += std::string(kF1) + "x";
    s.send(keys);
    std::this_thread::sleep_for(500ms);
    const std::size_t keys_taken = occurrences(s.log(), "\nkey ");
    ASSERT_LT(keys_taken, 80u) << "the program is held by the terminal";
    if (c.sig != 0) s.signal(c.sig);
    else s.send("\x03");
    EXPECT_EQ(s.wait_exit(5s, false), c.status);
  }
}

TEST(Exits, ClosedTerminalEndsTheProgram) {
  PtySession s;
  to_swap_mode(s);
  s.hang_up();
  EXPECT_EQ(s.wait_exit(), 128 + SIGHUP) << "the program ends by itself, it does not wait on a dead terminal";
}

TEST(Exits, ResizeOnTheWorkbenchKeepsItsStateAndDrawsItWhole) {
  PtySession s;
  to_swap_mode(s);
  s.resize(24, 80);
  ASSERT_TRUE(s.wait_for_text(1, "Finestra troppo piccola")) << s.dump();
  EXPECT_FALSE(s.cursor_visible());
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text(10, "Tasti in modo SCAMBIA/SPOSTA")) << s.dump();
  EXPECT_EQ(s.row(1), "") << "the note is gone";
  EXPECT_EQ(s.row(2), "");
  EXPECT_EQ(s.row(3), "  NE");
  EXPECT_EQ(s.row(6), "CA");
  EXPECT_EQ(s.cell(6, 1).fg, 14);
  EXPECT_EQ(s.row(12), "LETTERE     scambia puntato con residuo       [F2]  parole suggerite");
  EXPECT_EQ(s.row(24), "[INS]  passa al modo INSERT/CANC");
  EXPECT_NE(s.row(25).find("(F1=HELP)"), std::string::npos);
  EXPECT_EQ(s.cell(10, 1).bg, 15);
  // The cursor comes back where it was, shown, with its shape.
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_TRUE(s.block_cursor());
  EXPECT_EQ(s.cursor_row(), 6);
  EXPECT_EQ(s.cursor_col(), 2);
  // And the workbench still answers in the mode it was in: N swapped for the pointed A.
  s.send("n");
  ASSERT_TRUE(s.wait_until([&] { return s.row(6) == "CN" && s.all_output_read(); })) << s.dump();
  EXPECT_EQ(s.row(3), " A E") << "A back in its own place";
}

// Terminals that show less: eight colours (linux console, plain xterm), no UTF-8. The start screen
// is whole and readable, with the colours such a terminal has, and nothing but ASCII without UTF-8.
TEST(Exits, LimitedTerminalsStillShowAUsableStartScreen) {
  struct Case {
    const char* term;
    const char* lang;
    const char* hint;  // row 5, arrows as the terminal can show them
    int banner_fg;     // bright white where the terminal has it, else white made bold
    bool bold;
  };
  const Case cases[] = {
      {"linux", "C.UTF-8", "Sposta con i cursori ↓ ↑ e scegli con INVIO", 7, true},
      {"xterm", "C.UTF-8", "Sposta con i cursori ↓ ↑ e scegli con INVIO", 7, true},
      {"xterm-256color", "C", "Sposta con i cursori v ^ e scegli con INVIO", 15, false},
      {"linux", "C", "Sposta con i cursori v ^ e scegli con INVIO", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.lang);
    SessionOptions o;
    o.term = c.term;
    o.env = {{"LANG", c.lang}};
    PtySession s(o);
    ASSERT_TRUE(at_start_screen(s)) << s.dump();
    // Application keypad everywhere but on the Linux console, where it would make the keypad's
    // arrows digits.
    EXPECT_EQ(s.application_keypad(), std::string_view(c.term) != "linux");
    EXPECT_EQ(s.row(1), "        R O T A L E T T E R I N O  V 1.4");
    EXPECT_EQ(s.cell(1, 9).fg, c.banner_fg);
    EXPECT_EQ(s.cell(1, 9).bold, c.bold);
    EXPECT_EQ(s.cell(1, 9).bg, 1);
    EXPECT_TRUE(s.cell(1, 9).blink);
    EXPECT_EQ(s.row(5), c.hint);
    EXPECT_EQ(s.cell(5, 1).fg, c.bold ? 6 : 14) << "yellow, or brown made bold";
    EXPECT_EQ(s.cell(5, 1).bold, c.bold);
    EXPECT_EQ(s.row(7), "   Nuova frase da anagrammare");
    EXPECT_EQ(s.row(8), "   Carica un file (*.ANA) dal disco");
    EXPECT_EQ(s.row(9), "   Fine programma !!");
    EXPECT_EQ(s.cell(7, 4).fg, 4);
    EXPECT_NE(s.cell(7, 4).bg, s.cell(8, 4).bg) << "the highlight stands out";
    EXPECT_EQ(s.row(25).substr(42), "(F1=HELP)");
    EXPECT_EQ(s.row(17), "La cartella NON contiene alcun file di anagrammi (*.ANA) !");
    for (int r : {10, 11, 12, 13, 14, 18, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(s.row(r), "") << r;
    if (std::string_view(c.term) == "linux") {
      EXPECT_EQ(s.output().find("\x1b]"), std::string::npos) << "no window title on the console";
    }

    // A help page full of accented letters: plain letters where UTF-8 is missing.
    s.send(kF1);
    ASSERT_TRUE(s.wait_for_text(1, "MENU' INIZIALE")) << s.dump();
    ASSERT_TRUE(s.wait_for_text(25, "Premi un tasto")) << s.dump();
    const bool utf8 = std::string_view(c.lang) == "C.UTF-8";
    EXPECT_TRUE(s.row(3).ends_with(utf8 ? "Questa può" : "Questa puo")) << s.row(3);
    EXPECT_EQ(any_byte_above_ascii(s.output()), utf8);
    s.send("x");
    ASSERT_TRUE(at_start_screen(s)) << s.dump();
    ASSERT_TRUE(choose(s, "Fine programma !!")) << s.dump();
    ASSERT_TRUE(s.wait_for_text(25, "Press any key to continue")) << s.dump();
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_FALSE(s.application_cursor_keys());
    EXPECT_FALSE(s.application_keypad());
    if (!utf8) {
      EXPECT_FALSE(any_byte_above_ascii(s.output())) << "not one byte of UTF-8 from start to end";
    }
  }
}
