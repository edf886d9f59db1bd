// The workbench keys in both editing modes, driven by scripted keys on the in-memory console.
#include <string>

#include "support/harness.h"
#include "support/workbench_support.h"
#include "workbench_model/model.h"

using testing_support::Harness;
using testing_support::Keys;
using testing_support::start;
using namespace console;
using session::Step;

namespace {

// Starts a key script from text; further key() and text() calls chain onto the result, as the
// table below does.
Keys typed(std::string_view text) {
  return Keys().text(text);
}

// The full 80 columns of row 25 after an invalid key: 33 for the message with its blanks, 9
// blanks, 9 for the F1 hint and 29 blanks. The hint therefore starts at index 42, column 43.
const std::string kInvalidRow =
    "       Tasto non valido !!!      " + std::string(9, ' ') + "(F1=HELP)" + std::string(29, ' ');

}  // namespace

// Each case: a phrase, the keys, then the anagram row (6), the residue row (3), where the cursor
// stands in the anagram and the mode, as they are at the next key wait.
struct EditCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and made of
  // letters and digits only.
  const char* name;
  const char* phrase;
  Keys keys;
  // The row as printed, not the bare anagram: in insert mode a blank gap shows where the cursor
  // stands. Anagram CIO with the cursor at 2 reads "CI O"; at the end of the anagram the gap is
  // trimmed away. Leading blanks are kept, so a cursor at 0 gives " R".
  const char* anagram_row;
  // Taken letters leave blanks in their slots, and only trailing blanks are trimmed: CIAO MONDO
  // without its C is " IAO MONDO".
  const char* residue_row;
  // Counts from 0 within the anagram, while screen columns count from 1.
  int cursor;
  // Decides both the expected title on row 10 and the expected cursor shape.
  bool insert_mode;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class WorkbenchEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(WorkbenchEdit, LeavesAnagramResidueAndCursor) {
  const EditCase& c = GetParam();
  Harness h;
  // Plays the whole script and returns with the workbench waiting for a further key, so the checks
  // below see the state after the last scripted key.
  start(h, c.phrase, c.keys);
  EXPECT_EQ(h.trimmed(6), c.anagram_row);
  EXPECT_EQ(h.trimmed(3), c.residue_row);
  EXPECT_EQ(h.trimmed(10), c.insert_mode ? "Tasti in modo INSERT/CANC" : "Tasti in modo SCAMBIA/SPOSTA");
  // The cursor stands on the gap, or on the pointed character, with the shape of the mode.
  const Cursor& cur = h.con.screen().cursor();
  EXPECT_EQ(cur.row, 6);
  // Row 6 is enough here because the anagrams in the table are far shorter than 80 characters;
  // wrapping has its own tests below.
  EXPECT_EQ(cur.col, c.cursor + 1);
  EXPECT_TRUE(cur.visible);
  EXPECT_EQ(cur.shape, c.insert_mode ? CursorShape::Underline : CursorShape::Block);
  // A refused blank, or an arrow at the end of the anagram, is silently ignored; that differs from
  // an invalid key, which beeps.
  EXPECT_EQ(h.con.beeps(), 0) << "none of these keys is invalid";
}

// A returning letter goes to the leftmost free slot of its kind: in ANNA, "nn" takes slots 1 and
// 2, and one Backspace refills slot 1, giving "AN A". Once the residue is rearranged there are no
// such slots and the letter is appended. Marks typed side by side stay two, but marks that meet
// through a deletion or a move become one, and a mark that reaches the front is dropped. So "A_BC"
// with A pointed turns into "BAC" on Ctrl+Right: A passes the mark, the mark vanishes, and A moves
// on past B.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkbenchEdit,
    ::testing::Values(
        EditCase{"StartShowsPhraseAndGap", "CIAO MONDO", Keys(), "", "CIAO MONDO", 0, true},
        EditCase{"LetterTakesFirstFromResidue", "CIAO MONDO", typed("c"), "C", " IAO MONDO", 1, true},
        EditCase{"LetterInsertsAtCursor", "CIAO MONDO", typed("co").key(KeyName::Left).text("i"), "CI O",
                 "  A  MONDO", 2, true},
        EditCase{"SecondEqualLetterTakesNextSlot", "ANNA", typed("nn"), "NN", "A  A", 2, true},
        EditCase{"BackspaceReturnsLetterToLeftmostFreeSlot", "ANNA", typed("nn").key(KeyName::Backspace), "N",
                 "AN A", 1, true},
        EditCase{"BlankRefusedAtStart", "ROMA", typed(" "), "", "ROMA", 0, true},
        EditCase{"BlankRefusedBeforeMark", "ROMA", typed("r ").key(KeyName::Left).text(" "), "R _", " OMA", 1, true},
        EditCase{"BlankAllowedBeforeLetter", "ROMA", typed("ro").key(KeyName::Left).text(" "), "R_ O", "  MA", 2,
                 true},
        EditCase{"TwoBlanksGiveTwoMarks", "ROMA", typed("r  "), "R__", " OMA", 3, true},
        EditCase{"BackspaceRemovesOneOfTwoMarks", "ROMA", typed("r  ").key(KeyName::Backspace), "R_", " OMA", 2,
                 true},
        EditCase{"BackspaceAtStartDoesNothing", "ROMA", typed("r").key(KeyName::Home).key(KeyName::Backspace), " R",
                 " OMA", 0, true},
        EditCase{"DeleteOnMarkKeepsCursor", "ROMA", typed("r o").key(KeyName::Home).key(KeyName::Right).key(KeyName::Delete),
                 "R O", "  MA", 1, true},
        EditCase{"DeleteReturnsLetter", "ROMA", typed("rom").key(KeyName::Home).key(KeyName::Delete), " OM", "R  A", 0,
                 true},
        EditCase{"BackspaceDropsLeadingMark", "ABCD",
                 typed("a bc").key(KeyName::Home).key(KeyName::Right).key(KeyName::Backspace), " BC", "A  D", 0, true},
        // Two marks merged at the end leave the cursor held at the end of the anagram.
        EditCase{"BackspaceAfterMergeHoldsCursorAtEnd", "ABC", typed("a  b").key(KeyName::Backspace), "A_", " BC",
                 2, true},
        EditCase{"DeleteAfterMergeHoldsCursorAtEnd", "ABC", typed("a   ").key(KeyName::Left).key(KeyName::Delete), "A_",
                 " BC", 2, true},
        EditCase{"CursorKeysStopAtTheEnds", "ROMA",
                 typed("ro").key(KeyName::Right).key(KeyName::Left, 3).key(KeyName::End).key(KeyName::Right), "RO", "  MA", 2, true},
        EditCase{"InsertFromStartPointsAtFirst", "ROMA", typed("ro").key(KeyName::Home).key(KeyName::Insert), "RO",
                 "  MA", 0, false},
        EditCase{"InsertBackPutsPointAfterPointed", "ROMA",
                 typed("ro").key(KeyName::Home).key(KeyName::Insert).key(KeyName::Insert), "R O", "  MA", 1, true},
        EditCase{"InsertPointsAtCharacterBeforeCursor", "ROMA", typed("rom").key(KeyName::Left).key(KeyName::Insert),
                 "ROM", "   A", 1, false},
        EditCase{"EndInSwapModePointsAtTrailingMark", "ROMA",
                 typed("r ").key(KeyName::Insert).key(KeyName::Home).key(KeyName::End), "R_", " OMA", 1, false},
        EditCase{"SwapCannotReachPastLastCharacter", "ROMA", typed("ro").key(KeyName::Insert).key(KeyName::Right), "RO",
                 "  MA", 1, false},
        EditCase{"BlankRefusedInSwapMode", "ROMA", typed("ro").key(KeyName::Insert).text(" "), "RO", "  MA", 1, false},
        EditCase{"SwapReturnsLetterToItsSlot", "CANE", typed("ca").key(KeyName::Insert).text("n"), "CN", " A E", 1,
                 false},
        EditCase{"SwapOfEqualLettersReusesSlot", "ANNA", typed("an").key(KeyName::Insert).text("n"), "AN", " N A",
                 1, false},
        EditCase{"LetterOnMarkChangesNothing", "ROMA", typed("r o").key(KeyName::Insert).key(KeyName::Left).text("m"),
                 "R_O", "  MA", 1, false},
        EditCase{"CtrlRightMovesAgainWhenMarkReachesFront", "ABCD",
                 typed("a bc").key(KeyName::Insert).key(KeyName::Home).key(KeyName::CtrlRight), "BAC", "   D", 1, false},
        EditCase{"CtrlLeftDropsMarkReachingFront", "ABCD",
                 typed("a bc").key(KeyName::Insert).key(KeyName::Home).key(KeyName::Right).key(KeyName::CtrlLeft), "ABC", "   D",
                 0, false},
        EditCase{"CtrlLeftMovesMarkToEnd", "ABCD", typed("ab c").key(KeyName::Insert).key(KeyName::CtrlLeft), "ABC_",
                 "   D", 2, false},
        EditCase{"CtrlLeftMergesMarksThatMeet", "ABCD",
                 typed("a b c").key(KeyName::Insert).key(KeyName::Home).key(KeyName::Right, 2).key(KeyName::CtrlLeft), "AB_C",
                 "   D", 1, false},
        EditCase{"CtrlLeftOnMergedTrailingMarksHoldsPointer", "ABC",
                 typed("a   ").key(KeyName::Insert).key(KeyName::CtrlLeft), "A_", " BC", 1, false},
        EditCase{"CtrlArrowsAtTheEndsDoNothing", "ABC",
                 typed("ab").key(KeyName::Insert).key(KeyName::CtrlRight).key(KeyName::Home).key(KeyName::CtrlLeft), "AB",
                 "  C", 0, false},
        EditCase{"SortedResidueLeavesGapWhenLetterTaken", "CIAO MONDO", Keys().key(KeyName::Up).text("c"), "C",
                 "A DIMNOOO", 1, true},
        EditCase{"RearrangedResidueAppendsReturningLetter", "CIAO MONDO",
                 Keys().key(KeyName::Up).text("cd").key(KeyName::Home).key(KeyName::Delete), " D", "AIMNOOOC", 0, true},
        EditCase{"ResidueToolsKeepAnagramAndCursor", "ROMA",
                 typed("ro").key(KeyName::Insert).key(KeyName::Down).key(KeyName::Up), "RO", "AM", 1, false}),
    [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST(Workbench, RomaCompletesWithTheLastLetter) {
  Harness h;
  const session::Completion done = testing_support::finished(start(h, "ROMA", typed("roma")));
  // The fourth letter empties the residue and completes the anagram by itself; no confirming key
  // is read before the completion menu appears.
  EXPECT_EQ(h.con.keys_read(), 4u);
  EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
  EXPECT_EQ(h.trimmed(6), "ROMA");
  EXPECT_EQ(h.trimmed(10), "Sposta con i cursori ↓ ↑ e scegli con INVIO");  // the completion menu
  EXPECT_FALSE(done.partial);
  EXPECT_EQ(done.entry(), "ROMA");
}

// A key the workbench cannot use: the message on row 25 with a beep, and no change at all.
TEST(Workbench, InvalidKeysChangeNothing) {
  // The keys bring the workbench into a state using valid keys only; the invalid key is then
  // pressed once in that state.
  struct Case {
    const char* name;
    Keys keys;
    console::Key invalid;
  };
  // The phrase for all of these is CANE RO, which has a single N, so an N already in the anagram
  // cannot be typed or swapped in again. Insert needs a character to point at, so it is invalid
  // while the anagram is empty.
  const Case cases[] = {
      {"letter not in phrase", Keys(), testing_support::char_key('x')},
      {"letter used up", typed("n"), testing_support::char_key('n')},
      {"insert on empty anagram", Keys(), KeyName::Insert},
      {"ctrl+left in insert mode", typed("ro"), KeyName::CtrlLeft},
      {"ctrl+right in insert mode", typed("ro"), KeyName::CtrlRight},
      {"delete at the end", typed("ro"), KeyName::Delete},
      {"delete in swap mode", typed("ro").key(KeyName::Insert).key(KeyName::Home), KeyName::Delete},
      {"backspace in swap mode", typed("ro").key(KeyName::Insert), KeyName::Backspace},
      {"function key", typed("r"), KeyName::F5},
      {"a typed mark", typed("r"), testing_support::char_key('_')},
      {"a digit", typed("r"), testing_support::char_key('1')},
      {"swap with letter used up", typed("can").key(KeyName::Insert).key(KeyName::Home), testing_support::char_key('n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This harness stops just before the invalid key and serves as the reference; h2 plays the
    // same script plus that key, and their rows and cursors are compared.
    Harness h;
    start(h, "CANE RO", c.keys);

    Harness h2;
    // The script is copied before it is extended, because the loop further down replays c.keys and
    // must not meet the invalid key there.
    start(h2, "CANE RO", Keys(c.keys).key(c.invalid));
    // A short phrase blanks only 40 columns for the message, so the F1 hint stays.
    EXPECT_EQ(h2.row(25), kInvalidRow);
    // Column 8 is the first letter of the message, after its seven leading blanks.
    EXPECT_EQ(h2.fg(25, 8), 26);
    EXPECT_EQ(h2.bg(25, 8), 4);
    EXPECT_EQ(h2.con.beeps(), 1);
    EXPECT_EQ(h2.session.frame.note_width, frame::RowWidth::Half);  // the title bar comes back 40 wide
    // The residue rows, the anagram rows and the mode title. Row 25 is left out because the
    // message has to change it.
    for (int row : {3, 4, 6, 7, 10}) EXPECT_EQ(h2.row(row), h.row(row)) << "row " << row;
    EXPECT_EQ(h2.cursor().row, h.cursor().row);
    EXPECT_EQ(h2.cursor().col, h.cursor().col);
    EXPECT_EQ(h2.cursor().shape, h.cursor().shape);

    // The model itself is untouched, down to what the screen does not show.
    workbench_model::Model m = workbench_model::Model::fresh("CANE RO");
    // Asserting that each preparing key is valid makes sure the invalid result below comes from
    // the tested key and not from a broken script.
    for (const Key& k : c.keys.list) ASSERT_FALSE(workbench_model::handle_key(m, k, h.random).invalid);
    // A full copy, compared field by field below so that a failure names the field that changed.
    const workbench_model::Model before = m;
    EXPECT_TRUE(workbench_model::handle_key(m, c.invalid, h.random).invalid);
    EXPECT_EQ(m.anagram, before.anagram);
    EXPECT_EQ(m.residue, before.residue);
    EXPECT_EQ(m.cursor, before.cursor);
    EXPECT_EQ(m.mode, before.mode);
    EXPECT_EQ(m.residue_rearranged, before.residue_rearranged);
    EXPECT_EQ(m.split_view, before.split_view);
    EXPECT_EQ(m.show_phrase, before.show_phrase);
  }
}

TEST(Workbench, NextKeyPutsTitleBarBackBeforeActing) {
  Harness h;
  std::vector<std::string> bottom;
  // Runs at each key wait, before the key is taken, and has to be set before start() because that
  // call plays the whole script.
  h.con.on_wait = [&] { bottom.push_back(h.trimmed(25)); };
  start(h, "CIAO MONDO", typed("xqc"));
  // Three keys give four waits, the last with the script used up: bottom[0] is the row before x,
  // bottom[1] after x, bottom[2] after q and bottom[3] after c.
  ASSERT_EQ(bottom.size(), 4u);
  // 51 is where the F1 hint ends (33 + 9 + 9); trimming has removed the 29 blanks after it.
  EXPECT_EQ(bottom[1], kInvalidRow.substr(0, 51));
  EXPECT_EQ(bottom[2], kInvalidRow.substr(0, 51));  // q is just as invalid
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_EQ(h.fg(25, 43), 17);
  // The c that follows the message is not swallowed by clearing it: it restores the title bar and
  // is also inserted.
  EXPECT_EQ(h.trimmed(6), "C");
  EXPECT_EQ(h.con.beeps(), 2);
}

TEST(Workbench, StartScreenLayout) {
  Harness h;
  start(h, "CIAO MONDO", Keys());
  // The phrase row starts hidden; PAGE UP is what shows it.
  EXPECT_EQ(h.trimmed(1), "");
  EXPECT_EQ(h.trimmed(3), "CIAO MONDO");
  EXPECT_EQ(h.fg(3, 1), 15);
  EXPECT_EQ(h.trimmed(10), "Tasti in modo INSERT/CANC");
  EXPECT_EQ(h.fg(10, 1), 1);
  EXPECT_EQ(h.bg(10, 1), 15);
  EXPECT_EQ(h.trimmed(11), "LETTERE/[SPACE] inserisci lettera/spazio");
  EXPECT_EQ(h.fg(11, 1), 11);
  EXPECT_EQ(h.trimmed(14), "[CURSOR◄ ►] sposta il cursore");
  EXPECT_EQ(h.trimmed(24), "[INS]  passa al modo SCAMBIA/SPOSTA");
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
}

TEST(Workbench, InsertSwapsKeyHelpBox) {
  Harness h;
  // A letter has to be typed first, since Insert on an empty anagram is invalid and would leave
  // the mode as it was.
  start(h, "CIAO MONDO", typed("c").key(KeyName::Insert));
  EXPECT_EQ(h.trimmed(10), "Tasti in modo SCAMBIA/SPOSTA");
  EXPECT_EQ(h.fg(10, 1), 4);
  EXPECT_EQ(h.bg(10, 1), 15);
  // The swap/move box has no text on row 11, so the line of the insert/delete box must have been
  // blanked.
  EXPECT_EQ(h.trimmed(11), "");
  // Compared with its padding, because this line is 39 characters long and replaces one of 43,
  // whose last four must be gone. The comparison stops at column 45, as the F2 hint stands further
  // right on the same row.
  EXPECT_EQ(h.row(12).substr(0, 45), "LETTERE     scambia puntato con residuo      ");
  EXPECT_EQ(h.fg(12, 1), 12);
  EXPECT_EQ(h.trimmed(16), "[CTRL]+◄ ►  sposta la lettera puntata");
  EXPECT_EQ(h.trimmed(23), "[CURSOR ↑]  residuo in ordine alfabetico");
  EXPECT_EQ(h.trimmed(24), "[INS]  passa al modo INSERT/CANC");
  EXPECT_EQ(h.con.screen().cursor().shape, CursorShape::Block);
}

// F2 and F3 stand beside the box of either mode, in its ink, from column 47; the box's own rows
// keep columns 1-45 as they were, and nothing else reaches past them.
TEST(Workbench, KeyHelpBoxesShowF2AndF3BesideThem) {
  struct Box {
    const char* what;
    Keys keys;
    int ink;
    // The test pads and cuts these rows by bytes as if they were columns, so each character,
    // arrows included, must take one byte; the _cp literals provide that.
    std::string_view rows[15];  // rows 10 to 24, columns 1-45
  };
  const Box boxes[] = {
      {"insert/delete", typed(""), 11,
       {"Tasti in modo INSERT/CANC"_cp, "LETTERE/[SPACE] inserisci lettera/spazio"_cp,
        "[PAGE ↑]  mostra/nascondi la frase iniziale"_cp, "[PAGE ↓]  switch vocali+consonanti"_cp,
        "[CURSOR◄ ►] sposta il cursore"_cp, "[CANC]      cancella DOPO il cursore"_cp,
        "[BACKSPACE] cancella PRIMA del cursore"_cp, "[HOME]      cursore a inizio riga"_cp,
        "[END]       cursore a fine riga"_cp, "[INVIO]     riparti con la STESSA frase"_cp,
        "[CTRL+INVIO] modifica la frase"_cp, "[ESC]       break (o anagramma parziale)"_cp,
        "[CURSOR ↓]  rimescola il residuo"_cp, "[CURSOR ↑]  residuo in ordine alfabetico"_cp,
        "[INS]  passa al modo SCAMBIA/SPOSTA"_cp}},
      {"swap/move", typed("c").key(KeyName::Insert), 12,
       {"Tasti in modo SCAMBIA/SPOSTA"_cp, ""_cp, "LETTERE     scambia puntato con residuo"_cp,
        "[PAGE ↑]  mostra/nascondi la frase iniziale"_cp, "[PAGE ↓]  switch vocali+consonanti"_cp,
        "[CURSOR◄ ►] sposta il cursore"_cp, "[CTRL]+◄ ►  sposta la lettera puntata"_cp,
        "[HOME]      cursore a inizio riga"_cp, "[END]       cursore a fine riga"_cp,
        "[INVIO]     riparti con la STESSA frase"_cp, "[CTRL+INVIO] modifica la frase"_cp,
        "[ESC]       break (o anagramma parziale)"_cp, "[CURSOR ↓]  rimescola il residuo"_cp,
        "[CURSOR ↑]  residuo in ordine alfabetico"_cp, "[INS]  passa al modo INSERT/CANC"_cp}},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.what);
    Harness h;
    start(h, "CIAO MONDO", box.keys);
    for (int r = 10; r <= 24; ++r) {
      SCOPED_TRACE(r);
      // The raw screen row is read here, in the same encoding as the _cp literals.
      const std::string row = h.con.screen().row_text(r);
      std::string own(box.rows[r - 10]);
      own.resize(45, ' ');
      EXPECT_EQ(row.substr(0, 45), own);
      // The text starts at index 45, column 46, with a blank, which puts the bracket in column 47.
      // Rows other than 12 and 13 must be blank there.
      const std::string beside = r == 12 ? " [F2]  parole suggerite" : r == 13 ? " [F3]  anagrammi del residuo" : "";
      std::string right = beside;
      // 45 columns of box and 35 here make up the 80 of the row, so stray text anywhere to the
      // right fails the test.
      right.resize(35, ' ');
      EXPECT_EQ(row.substr(45), right);
    }
    for (int r : {12, 13}) {
      // These four columns hold "[F2]" on row 12 and "[F3]" on row 13.
      for (int c = 47; c <= 50; ++c) {
        EXPECT_EQ(h.fg(r, c), box.ink);
        EXPECT_EQ(h.bg(r, c), 0);
      }
    }
  }
}

TEST(Workbench, LongAnagramWrapsOntoRowSeven) {
  const std::string phrase(100, 'A');
  Harness h;
  // 82 of the 100 letters are typed, so the anagram is not completed: 80 fill row 6, two go to row
  // 7, and the gap after them is column 3.
  start(h, phrase, typed(std::string(82, 'a')));
  EXPECT_EQ(h.trimmed(6), std::string(80, 'A'));
  EXPECT_EQ(h.trimmed(7), "AA");
  EXPECT_EQ(h.con.screen().cursor().row, 7);
  EXPECT_EQ(h.con.screen().cursor().col, 3);

  // In swap/move mode the pointed character keeps its place on row 7 too: the row is not
  // pushed down by the pieces it is printed in.
  Harness h2;
  // Home points at index 0 and 50 steps right reach index 50, which is column 51 of row 6.
  start(h2, phrase, typed(std::string(82, 'a')).key(KeyName::Insert).key(KeyName::Home).key(KeyName::Right, 50));
  EXPECT_EQ(h2.trimmed(6), std::string(80, 'A'));
  EXPECT_EQ(h2.trimmed(7), "AA");
  EXPECT_EQ(h2.con.screen().cursor().row, 6);
  EXPECT_EQ(h2.con.screen().cursor().col, 51);
}

TEST(Workbench, ClearWidthFollowsPhraseLength) {
  // The two lengths on either side of the limit: 39 is the longest phrase cleared at half width,
  // 40 the shortest cleared at full width.
  for (auto [length, width] : {std::pair{39, frame::RowWidth::Half}, std::pair{40, frame::RowWidth::Full}}) {
    Harness h;
    // Before the first key, columns 41 to 80 of the anagram rows are marked; the redraw after
    // the key blanks them only for a phrase of 40 characters or more.
    int waits = 0;
    h.con.on_wait = [&] {
      // Only the wait before the first key plants the marks; planting them again at the second
      // wait would hide whether the redraw blanked them.
      if (waits++ != 0) return;
      for (int row : {6, 7}) {
        h.con.screen().locate(row, 41);
        h.con.screen().print(std::string(40, 'x'));
      }
    };
    start(h, std::string(static_cast<std::size_t>(length), 'B'), typed("b"));
    const std::string kept = width == frame::RowWidth::Half ? std::string(40, 'x') : "";
    // With half width the x marks survive from column 41, so the row is B, 39 blanks and 40 marks.
    // With full width only the B is left.
    EXPECT_EQ(h.trimmed(6), "B" + std::string(kept.empty() ? 0 : 39, ' ') + kept) << length;
    EXPECT_EQ(h.trimmed(7), (kept.empty() ? "" : std::string(40, ' ')) + kept) << length;
  }
}

TEST(Workbench, F1ShowsPageOfModeThenTheWorkbenchAsLeft) {
  Harness h;
  std::vector<std::string> top;
  h.con.on_wait = [&] { top.push_back(h.trimmed(1)); };
  // c, split view, help (closed by any key): the split rows come back in their colours.
  start(h, "CIAO MONDO", typed("c").key(KeyName::PageDown).key(KeyName::F1).text("z"));
  // One wait before each of c, PAGE DOWN, F1 and z, and one after them. The fourth, top[3], is the
  // wait inside the help page, which z ends.
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[3].substr(0, 2), "9 ");
  // After c the residue is " IAO MONDO": its vowels IAOOO go to row 3 and its consonants MND to
  // row 4, each in phrase order.
  EXPECT_EQ(h.trimmed(3), "IAOOO");
  EXPECT_EQ(h.fg(3, 1), 12);
  EXPECT_EQ(h.trimmed(4), "MND");
  EXPECT_EQ(h.fg(4, 1), 15);
  EXPECT_EQ(h.trimmed(6), "C");
  EXPECT_EQ(h.trimmed(10), "Tasti in modo INSERT/CANC");

  // PAGE DOWN right after the help page turns the split view off.
  Harness h4;
  start(h4, "CIAO MONDO", typed("c").key(KeyName::PageDown).key(KeyName::F1).text("z").key(KeyName::PageDown));
  // The blank in front is the slot of the taken C: splitting is only a view, and the positional
  // residue comes back unharmed.
  EXPECT_EQ(h4.trimmed(3), " IAO MONDO");
  EXPECT_EQ(h4.trimmed(4), "");

  // A sorted residue stays green, and the phrase row stays shown.
  Harness sorted;
  start(sorted, "CIAO MONDO", typed("c").key(KeyName::Up).key(KeyName::PageUp).key(KeyName::F1).text("z"));
  EXPECT_EQ(sorted.trimmed(3), "ADIMNOOO");
  EXPECT_EQ(sorted.fg(3, 1), 10);
  EXPECT_EQ(sorted.trimmed(1), "CIAO MONDO");

  Harness h3;
  std::vector<std::string> top3;
  h3.con.on_wait = [&] { top3.push_back(h3.trimmed(1)); };
  // No key follows F1 here, so the script ends with the help page open and the last recorded wait
  // is the page for swap/move mode.
  start(h3, "CIAO MONDO", typed("c").key(KeyName::Insert).key(KeyName::F1));
  EXPECT_EQ(top3.back().substr(0, 2), "8 ");
}

// A split view of more than 80 consonants or vowels takes a second row, which shortens with
// the residue and goes when the view is left: the rows show the residue and nothing else.
TEST(Workbench, SplitViewOfManyLettersShowsExactlyTheResidue) {
  const auto times = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string phrase;
    std::string split[3];  // rows 3 to 5 after PAGE DOWN, b and c
    std::string plain[3];  // and after PAGE DOWN again
  };
  // 17 groups of five are 85 consonants; typing b and c takes the first of each, so the first
  // group is reduced to DFG.
  const std::string consonants = "DFG" + times("BCDFG", 16);  // 83 letters
  // The same residue outside the split view: the taken B and C leave two blanks in their slots,
  // and all 120 columns of the phrase are kept, 80 on one row and 40 on the next.
  const std::string positional = "  DFG" + times("BCDFG", 16) + times("AEIOU", 7);
  const std::string positional2 = times("AEIOU", 17) + "  DFG" + times("BCDFG", 6);
  // The first phrase has too many consonants for one row, the second too many vowels. In the
  // second, 85 vowels fill row 3 and put five on row 4, which pushes the consonants down to row 5.
  const Case cases[] = {
      {times("BCDFG", 17) + times("AEIOU", 7),
       {times("AEIOU", 7), consonants.substr(0, 80), consonants.substr(80)},
       {positional.substr(0, 80), positional.substr(80), ""}},
      {times("AEIOU", 17) + times("BCDFG", 7),
       {times("AEIOU", 16), "AEIOU", "DFG" + times("BCDFG", 6)},
       {positional2.substr(0, 80), positional2.substr(80), ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    Harness h;
    // The letters are typed with the split view already on, so its rows must shrink in place: for
    // the first phrase row 5 goes from five letters to three, and the two left over must be
    // blanked.
    start(h, c.phrase, typed("").key(KeyName::PageDown).text("bc"));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(h.trimmed(3 + r), c.split[r]) << "row " << 3 + r;
    Harness off;
    start(off, c.phrase, typed("").key(KeyName::PageDown).text("bc").key(KeyName::PageDown));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(off.trimmed(3 + r), c.plain[r]) << "row " << 3 + r;
  }
}

TEST(Workbench, InvalidKeyBlanksWholeBottomRowForLongPhrase) {
  Harness h;
  // The phrase is exactly 40 characters (26 + 1 + 13), the first length cleared at full width, so
  // the F1 hint disappears too. It has no X.
  start(h, "PRECIPITEVOLISSIMEVOLMENTE ABCDEFGHIJKLM", typed("x"));
  EXPECT_EQ(h.trimmed(25), "       Tasto non valido !!!");
}

TEST(Workbench, ALongAnagramKeepsTheCursorWhereTheNextCharacterGoesOnAnyRow) {
  // 116 letters, each followed by a gap: the anagram runs onto row 8, and the cursor follows it.
  const std::string phrase(117, 'A');
  // This local hides the typed() helper inside the test, so scripts here are built on Keys
  // directly.
  Keys typed;
  for (int i = 0; i < 116; ++i) typed.text("a ");
  Harness h;
  start(h, phrase, typed);
  // 232 characters and the gap: the cursor after them, on row 8, column 233 - 160.
  EXPECT_EQ(h.cursor().row, 8);
  EXPECT_EQ(h.cursor().col, 73);
  // 232 characters less the 160 on rows 6 and 7 leave 72, and the last of them is a mark, which
  // trimming does not remove.
  EXPECT_EQ(h.trimmed(8).size(), 72u);

  // Deleting in the middle brings the anagram back to two rows: row 8 is left blank, not with
  // the tail it had.
  Harness back;
  // The cursor goes from 232 back to 132, and 120 deletions, mark and letter in turn, leave 112
  // characters, which fit on rows 6 and 7 together with the gap. The script is copied so that the
  // original stays as it was.
  start(back, phrase, Keys(typed).key(KeyName::Left, 100).key(KeyName::Backspace, 120));
  EXPECT_LE(back.trimmed(6).size() + back.trimmed(7).size(), 160u);
  EXPECT_EQ(back.trimmed(8), "");
  EXPECT_LE(back.cursor().row, 7);
}
