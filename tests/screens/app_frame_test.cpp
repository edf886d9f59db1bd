// The frame routines and the error trap on the scripted console.
#include "session/screen_runner.h"
#include "session/error_trap.h"
#include "support/harness.h"

using testing_support::Harness;
using namespace console;

TEST(Frame, ClearScreenLeavesABlackScreenWithOnlyTheTitleBarColoured) {
  Harness h;
  // The fill puts an x in every cell, so a row the clear skipped would show as text below.
  h.screen_fill();
  h.p.screen().color(4, 15);  // a routine left the highlight colours current
  frame::clear_screen(h.p.con);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(h.trimmed(r), "") << r;
  EXPECT_EQ(h.bg(10, 40), 0);
  // 42 blanks, the 9 characters of the label and 29 blanks make up the 80 columns: the label lies
  // in columns 43 to 51, and column 51, checked below, is its closing bracket.
  EXPECT_EQ(h.row(25), std::string(42, ' ') + "(F1=HELP)" + std::string(29, ' '));
  EXPECT_EQ(h.bg(25, 1), 0);
  EXPECT_EQ(h.bg(25, 60), 0);
  EXPECT_EQ(h.fg(25, 51), 17);
  // The current colour and the cursor are part of the result: what is printed next must start on
  // row 1 in 15, not in the 4 on 15 set before the clear.
  EXPECT_EQ(h.p.screen().foreground(), 15);
  EXPECT_EQ(h.p.screen().cursor().row, 1);
}

TEST(Frame, HalfClearWidthBlanksOnlyTheFirstFortyColumns) {
  Harness h;
  h.screen_fill();
  frame::draw_title_bar(h.p.con, frame::RowWidth::Half);
  EXPECT_EQ(h.row(25).substr(0, 40), std::string(40, ' '));
  EXPECT_EQ(h.row(25).substr(40, 2), "xx");  // columns 41-42 keep what they held
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_EQ(h.row(25).substr(51), std::string(29, 'x'));

  frame::show_message(h.p.con, 13, "  msg  ", frame::RowWidth::Half);
  // The message has 7 characters, so column 8 is the first of the 33 blanks that pad it to column
  // 40. The x fill from column 41 on must survive.
  EXPECT_EQ(h.row(13).substr(0, 8), "  msg   ");
  EXPECT_EQ(h.row(13).substr(8, 32), std::string(32, ' '));
  EXPECT_EQ(h.row(13).substr(40), std::string(40, 'x'));
  EXPECT_EQ(h.fg(13, 1), 26);
  EXPECT_EQ(h.bg(13, 1), 4);
  EXPECT_EQ(h.bg(13, 8), 0);  // the blank after the message is in 15 on 0
  EXPECT_EQ(h.con.beeps(), 1);
}

TEST(Frame, InvalidKeyMessageStaysUntilTheNextKeyWhichBringsTheTitleBarBackInItsWidth) {
  for (frame::RowWidth width : {frame::RowWidth::Full, frame::RowWidth::Half}) {
    SCOPED_TRACE(static_cast<int>(width));
    Harness h;
    h.screen_fill();
    // Besides drawing the message, the call leaves the width in the session's frame: any_key gets
    // no width below, yet brings the bar back in the right one.
    frame::show_invalid_key(h.con, h.p.session.frame, width);
    EXPECT_EQ(h.row(25).substr(0, 34), "       Tasto non valido !!!       ");
    EXPECT_EQ(h.fg(25, 8), 26);
    h.key(KeyName::F1).key(KeyName::F1);
    bool seen_while_waiting = false;
    // The hook runs while any_key waits, before it takes the key. Without it the test could not
    // tell a message that stayed from one wiped at once, since both end with the same bar.
    h.con.on_wait = [&] { seen_while_waiting = h.trimmed(25).starts_with("       Tasto non valido !!!"); };
    EXPECT_EQ(session::any_key(h.p), KeyName::F1);
    EXPECT_TRUE(seen_while_waiting);
    EXPECT_EQ(h.row(25).substr(0, 42), std::string(40, ' ') + (width == frame::RowWidth::Full ? "  " : "xx"));
    EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
    EXPECT_EQ(h.row(25).substr(51), std::string(29, width == frame::RowWidth::Full ? ' ' : 'x'));
    EXPECT_EQ(h.fg(25, 43), 17);
    // Once: the next key leaves the title bar alone.
    h.p.screen().locate(25, 1);
    h.p.screen().print("note");
    session::any_key(h.p);
    EXPECT_EQ(h.row(25).substr(0, 4), "note");
  }
}

// A note longer than the half row a short phrase blanks goes whole: with the title bar the next key
// brings back, and under a shorter note that takes its place before any key.
TEST(Frame, ANoteLongerThanItsWidthLeavesNothingBehind) {
  const std::string long_note = "Nessun dizionario: installa witalian o imposta ROTALETTERINO_WORDS";
  const std::string title_bar = std::string(42, ' ') + "(F1=HELP)" + std::string(29, ' ');
  for (frame::RowWidth width : {frame::RowWidth::Half, frame::RowWidth::Box}) {
    SCOPED_TRACE(static_cast<int>(width));
    Harness h;
    frame::clear_screen(h.p.con, width);
    // long_note has 66 characters and 13 exclamation marks bring it to 79, well past column 40. If
    // the key blanked only the width passed here, the tail would remain beside the label.
    frame::show_bottom_note(h.con, h.p.session.frame, long_note + std::string(79 - long_note.size(), '!'),
                            width);
    h.key(KeyName::Left);
    session::any_key(h.p);
    EXPECT_EQ(h.row(25), title_bar);

    frame::show_bottom_note(h.con, h.p.session.frame, long_note, width);
    // No key comes between the two notes, so the shorter one has to wipe the longer itself: 34
    // characters of text and 46 blanks fill the row.
    frame::show_invalid_key(h.con, h.p.session.frame, width);
    EXPECT_EQ(h.row(25), "       Tasto non valido !!!       " + std::string(46, ' '));
    h.key(KeyName::Left);
    session::any_key(h.p);
    EXPECT_EQ(h.row(25), title_bar);
  }
}

TEST(ErrorTrap, FileNotFoundAndFileExistsAreReportedAndTheCallerGoesOn) {
  struct Case {
    int number;
    const char* message;
  };
  for (Case c : {Case{53, "File non trovato !! Premi un tasto"}, Case{58, "Questo file ESISTE GIA' !! Premi un tasto"}}) {
    SCOPED_TRACE(c.number);
    Harness h;
    h.screen_fill();
    h.type("k");
    bool shown_before_key = false;
    h.con.on_wait = [&] { shown_before_key = h.trimmed(1) == c.message; };
    session::report_failure(h.p, platform::Status{c.number, platform::Cause::Other});  // the caller goes on
    EXPECT_TRUE(shown_before_key);
    EXPECT_EQ(h.trimmed(1), c.message);
    EXPECT_EQ(h.fg(1, 1), 26);
    EXPECT_EQ(h.con.keys_left(), 0u);
    // The x fill shows how much each failure wipes: row 15 is blank after 58 but untouched after
    // 53.
    EXPECT_EQ(h.trimmed(15), c.number == 58 ? "" : std::string(80, 'x'));
  }
}

TEST(ErrorTrap, OtherFailuresEndTheProgramWithTheirNumber) {
  Harness h;
  frame::clear_screen(h.p.con);
  h.p.screen().locate(3, 1);
  h.type("k");
  EXPECT_THROW(
      {
        try {
          // EXPECT_THROW looks only at the type, so the exit code is checked in an inner catch,
          // which must throw again or the outer check would find no exception.
          session::end_with_error(h.p, 75);
        } catch (const ProgramEnded& e) {
          EXPECT_EQ(e.exit_code, 1);
          throw;
        }
      },
      ProgramEnded);
  EXPECT_EQ(h.trimmed(3), "ERRORE n. 75  !!");
  EXPECT_EQ(h.trimmed(25), "Press any key to continue");
}

TEST(ErrorTrap, OtherFailuresShowTheNumberWithTheCauseInWords) {
  struct Case {
    platform::Cause cause;
    const char* message;
  };
  const Case cases[] = {
      {platform::Cause::DiskFull, "ERRORE n. 61  !! disco pieno. Premi un tasto"},
      {platform::Cause::ReadOnlyFolder, "ERRORE n. 70  !! cartella di sola lettura. Premi un tasto"},
      {platform::Cause::PermissionDenied, "ERRORE n. 70  !! permesso negato. Premi un tasto"},
      {platform::Cause::NotRegularFile, "ERRORE n. 75  !! non è un file normale. Premi un tasto"},
      {platform::Cause::BrokenLink, "ERRORE n. 75  !! collegamento rotto o circolare. Premi un tasto"},
      {platform::Cause::FolderGone, "ERRORE n. 75  !! la cartella di lavoro non esiste più. Premi un tasto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Harness h;
    h.type("k");
    // The number comes from the cause alone. 70 covers two causes and 75 three, so the words after
    // it are what tells them apart.
    session::report_failure(h.p, platform::failure(c.cause));
    EXPECT_EQ(h.trimmed(1), c.message);
    EXPECT_EQ(h.fg(1, 1), 26);
    EXPECT_EQ(h.con.keys_left(), 0u);
  }
}
