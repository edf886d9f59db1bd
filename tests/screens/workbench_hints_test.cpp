// Word hints on screen: F2 opens the words the residue still makes; ENTER places one, ESC
// changes nothing, and without a word list the workbench says how to get one.
#include "support/harness.h"
#include "support/workbench_support.h"
#include "workbench/word_hints.h"

using testing_support::Harness;
using testing_support::Keys;
using testing_support::start;
using namespace console;

namespace {


// Both ends are included, and each row loses its trailing blanks. The tests ask for one row more
// than they expect to be filled, so a final "" proves that the list ends there.
std::vector<std::string> rows(const Harness& h, int first, int last) {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(h.trimmed(r));
  return out;
}

}  // namespace

// The keys run out while the page is still open, so the checks read the page itself. The phrase
// has eight letters without its blank, and the typed C leaves seven to make words with.
TEST(WordHints, F2ShowsTheFittingWordsLongestFirstThenAlphabetical) {
  Harness h;
  start(h, "ROMA CANE", Keys().text("c").key(KeyName::F2));
  EXPECT_EQ(h.trimmed(1), "        PAROLE CHE SI FORMANO CON IL RESIDUO");
  EXPECT_EQ(h.fg(1, 9), 31);
  EXPECT_EQ(h.bg(1, 9), 1);
  EXPECT_EQ(h.trimmed(3), "Parole trovate: 6 - lettere nel residuo: 7");
  // What R O M A A N E can still make of the harness's list: CANE and CIAO need the C, MONDO
  // and NODO a second O.
  EXPECT_EQ(rows(h, 6, 12), (std::vector<std::string>{"ERANO", "AMOR", "MORA", "RAMO", "ROMA", "ORA", ""}));
  EXPECT_EQ(h.fg(6, 1), 4);  // the first word is selected
  EXPECT_EQ(h.bg(6, 1), 15);
  EXPECT_EQ(h.fg(7, 1), 15);
  EXPECT_EQ(h.trimmed(21), "Pagina 1 di 1");
  EXPECT_EQ(h.trimmed(5), "[INS/CANC] lunghezza: tutte  -  [F4] nomi propri e sigle: esclusi");
  EXPECT_EQ(h.trimmed(22), "[CURSORI] scegli la parola  -  [HOME/END] prima/ultima  -  [PAGE ↑/↓] pagina");
  EXPECT_EQ(h.trimmed(24), "[INVIO] inserisci la parola nell'anagramma  -  [ESC] torna all'anagramma");
  // Offset 42 counts from zero, so the help label starts at column 43. The row is read untrimmed
  // to keep that offset fixed.
  EXPECT_EQ(h.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_FALSE(h.cursor().visible);
}

// INS steps from all lengths to the longest one found, then down: here all, 4, 3, which leaves
// ORA. F4 lets names in, and a word found both as a name and as a common word, like Roma and roma,
// takes one row.
TEST(WordHints, OneLengthAtATimeAndTheNamesAreSaidOnThePage) {
  Harness h;
  h.dictionary = words::dictionary_of("roma\namor\nRoma\nOmar\nora\nor\n");
  start(h, "ROMA", Keys().key(KeyName::F2).key(KeyName::Insert, 2));
  EXPECT_EQ(h.trimmed(5), "[INS/CANC] lunghezza: 3 lettere  -  [F4] nomi propri e sigle: esclusi");
  EXPECT_EQ(rows(h, 6, 7), (std::vector<std::string>{"ORA", ""}));
  Harness names;
  names.dictionary = words::dictionary_of("roma\namor\nRoma\nOmar\nora\nor\n");
  start(names, "ROMA", Keys().key(KeyName::F2).key(KeyName::F4).key(KeyName::Insert));
  EXPECT_EQ(names.trimmed(5), "[INS/CANC] lunghezza: 4 lettere  -  [F4] nomi propri e sigle: inclusi");
  EXPECT_EQ(rows(names, 6, 9), (std::vector<std::string>{"AMOR", "OMAR", "ROMA", ""}));
  // The length stays when the names go: there may be no word of it left.
  Harness none;
  none.dictionary = words::dictionary_of("Omar\nora\n");
  // With names in, OMAR makes 4 the longest length, and INS selects it. The second F4 takes OMAR
  // away and leaves ORA, but the page stays at 4 and says that nothing matches instead of falling
  // back to all lengths.
  start(none, "ROMA", Keys().key(KeyName::F2).key(KeyName::F4).key(KeyName::Insert).key(KeyName::F4));
  EXPECT_EQ(none.trimmed(5), "[INS/CANC] lunghezza: 4 lettere  -  [F4] nomi propri e sigle: esclusi");
  EXPECT_EQ(none.trimmed(8), "Nessuna parola trovata ha 4 lettere !");
}

// Two runs share the same opening keys; one picks AMOR on the page, the other types it. Rows 1 to
// 24 and the cursor's place and shape must agree, so a picked word has to follow the view and the
// cursor just as typed letters do.
TEST(WordHints, EnterPlacesTheWordExactlyAsTypingItsLetters) {
  struct Case {
    const char* what;
    Keys before;
  };
  // AMOR must fit in the residue of each case. The tightest is the last: after C and N it is R O M
  // A A E, which still holds A, M, O and R.
  const Case cases[] = {
      {"plain view", Keys().text("c")},
      {"split view with the phrase shown", Keys().text("c").key(KeyName::PageDown).key(KeyName::PageUp)},
      {"cursor in the middle", Keys().text("cn").key(KeyName::Left)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness hinted;
    // "AMO" leaves AMOR alone on the page, selected.
    start(hinted, "ROMA CANE", Keys(c.before).key(KeyName::F2).text("amo").key(KeyName::Enter));
    Harness typed;
    // The chain adds keys to the object it is called on, so each run extends its own copy of the
    // case's keys.
    start(typed, "ROMA CANE", Keys(c.before).text("amor"));
    EXPECT_EQ(rows(hinted, 1, 24), rows(typed, 1, 24));
    EXPECT_EQ(hinted.cursor().row, typed.cursor().row);
    EXPECT_EQ(hinted.cursor().col, typed.cursor().col);
    EXPECT_EQ(hinted.cursor().shape, typed.cursor().shape);
  }
}

// AMOR uses all four letters and leaves the residue empty, so ENTER on the page must lead on to
// the completion screen, with no further key on the workbench.
TEST(WordHints, EnterThatFinishesTheAnagramGoesToTheCompletionScreen) {
  Harness h;
  const app::RunResult r =
      start(h, "ROMA", Keys().key(KeyName::F2).key(KeyName::Enter));  // AMOR, the first of four
  EXPECT_EQ(h.trimmed(1), "       Anagramma completato !!");
  EXPECT_EQ(testing_support::finished(r).entry(), "AMOR");
}

// The E typed on the page narrows its list and must not reach the anagram. X closes the help and
// ESC then leaves the page; the whole screen, row 25 included, must match a run that never opened
// it.
TEST(WordHints, EscAndHelpChangeNothing) {
  Harness before;
  start(before, "ROMA CANE", Keys().text("cr").key(KeyName::PageDown));
  Harness h;
  start(h, "ROMA CANE",
        Keys().text("cr").key(KeyName::PageDown).key(KeyName::F2).text("e").key(KeyName::F1).text("x").key(KeyName::Escape));
  EXPECT_EQ(rows(h, 1, 25), rows(before, 1, 25));
  EXPECT_EQ(h.cursor().col, before.cursor().col);

  Harness help;
  start(help, "ROMA CANE", Keys().text("c").key(KeyName::F2).key(KeyName::F1));
  EXPECT_EQ(help.trimmed(1), "14                          PAROLE SUGGERITE");
  EXPECT_EQ(help.bg(1, 1), 15);
}

TEST(WordHints, TypedLettersNarrowTheListAndSayWhenNothingIsLeft) {
  Harness h;
  start(h, "ROMA CANE", Keys().text("c").key(KeyName::F2).text("mo"));
  EXPECT_EQ(h.trimmed(4), "Che cominciano con: MO");
  EXPECT_EQ(rows(h, 6, 7), (std::vector<std::string>{"MORA", ""}));
  // The count follows the typed letters, unlike the one on the whole anagrams page, which keeps
  // its total. The residue stays at 7, because letters typed here search and are not placed.
  EXPECT_EQ(h.trimmed(3), "Parole trovate: 1 - lettere nel residuo: 7");

  Harness none;
  start(none, "ROMA CANE", Keys().text("c").key(KeyName::F2).text("z"));
  EXPECT_EQ(none.trimmed(8), "Nessuna parola trovata comincia con «Z» !");
  EXPECT_EQ(none.trimmed(21), "");
}

TEST(WordHints, PagesOfALongListTurnWithThePageKeys) {
  Harness h;
  std::string lines;
  for (char a = 'a'; a <= 'z'; ++a) {
    // This makes 26 x 26 = 676 lines. The phrase has each letter once, so the 26 doubled pairs
    // such as AA drop out and 650 remain.
    for (char b = 'a'; b <= 'z'; ++b) lines += std::string{a, b, '\n'};
  }
  h.dictionary = words::dictionary_of(lines);
  const std::string phrase = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  start(h, phrase, Keys().key(KeyName::F2).key(KeyName::PageDown));
  // 650 two-letter words (no doubled letter fits), 26 columns of 4... capped at 20 columns of 15.
  EXPECT_EQ(h.trimmed(3), "Parole trovate: 650 - lettere nel residuo: 26");
  // A page holds 20 x 15 = 300 words, so 650 fill two pages and leave 50 for the third.
  EXPECT_EQ(h.trimmed(21), "Pagina 2 di 3");
  EXPECT_EQ(h.fg(6, 1), 4);
  Harness back;
  back.dictionary = words::dictionary_of(lines);
  // The first PAGE UP returns from page 2 to page 1; the second has nowhere to go, so it must beep
  // and leave the page number as it is.
  start(back, phrase, Keys().key(KeyName::F2).key(KeyName::PageDown).key(KeyName::PageUp).key(KeyName::PageUp));
  EXPECT_EQ(back.trimmed(21), "Pagina 1 di 3");
  EXPECT_GE(back.con.beeps(), 1);  // nothing before the first page
}

TEST(WordHints, WithoutAWordListTheWorkbenchSaysHowToGetOneInOneRow) {
  Harness h;
  // The loader looks for a single file that does not exist and leaves the named flag alone, so the
  // note gives general advice on getting a list instead of naming the path.
  h.dictionary = words::Dictionary([] {
    const std::string missing = "/nonexistent/words";
    return words::load_first(std::span(&missing, 1));
  });
  start(h, "ROMA CANE", Keys().text("c").key(KeyName::F2));
#if defined(__EMSCRIPTEN__)
  // The page's list is a file served beside it.
  EXPECT_EQ(h.trimmed(25), "Nessun dizionario: manca il file italian.txt accanto alla pagina");
#else
  EXPECT_EQ(h.trimmed(25), testing_support::kWindows
                               ? "Nessun dizionario: italian.txt accanto al programma, o ROTALETTERINO_WORDS"
                               : "Nessun dizionario: installa witalian o imposta ROTALETTERINO_WORDS");
#endif
  EXPECT_EQ(h.fg(25, 1), 26);
  EXPECT_EQ(h.trimmed(6), "C");
  Harness next;
  next.dictionary = words::Dictionary([] {
    const std::string missing = "/nonexistent/words";
    return words::load_first(std::span(&missing, 1));
  });
  // The letter after the note does two things: it is placed as usual, giving CR, and it brings the
  // help label back to row 25.
  start(next, "ROMA CANE", Keys().text("c").key(KeyName::F2).text("r"));
  EXPECT_EQ(next.row(25).substr(42, 9), "(F1=HELP)");
  EXPECT_EQ(next.trimmed(6), "CR");
}

// The note of a missing list is longer than the 40 columns a short phrase blanks: whatever key
// comes next, and whatever note follows it, nothing of it is left on row 25.
TEST(WordHints, RowTwentyFiveIsWholeAfterTheNoteOfAMissingList) {
  // Both expected rows are spelled out to the full 80 columns, 42 + 9 + 29, blanks included. A
  // trimmed or partial comparison could miss leftovers of the longer note.
  const std::string title_bar = std::string(42, ' ') + "(F1=HELP)" + std::string(29, ' ');
  const std::string invalid_key = "       Tasto non valido !!!      " + std::string(9, ' ') + "(F1=HELP)" + std::string(29, ' ');
  struct Case {
    const char* what;
    bool named;  // ROTALETTERINO_WORDS names a file that is missing
    Keys keys;
    std::string row;
  };
  const Case cases[] = {
      {"F2, then a letter of the residue", false, Keys().key(KeyName::F2).text("r"), title_bar},
      {"F2, then a letter the residue lacks", false, Keys().key(KeyName::F2).text("z"), invalid_key},
      {"F3 with a named list, then an arrow", true, Keys().key(KeyName::F3).key(KeyName::Left), title_bar},
      {"F3 with a named list, then a letter the residue lacks", true, Keys().key(KeyName::F3).text("z"), invalid_key},
      {"F2 twice, then a letter", false, Keys().key(KeyName::F2).key(KeyName::F2).text("r"), title_bar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    // The forty x's make the named path long, so that its note too runs well past column 40,
    // whatever the length of the test folder's path.
    const std::string missing = c.named ? h.dir.path() + "/" + std::string(40, 'x') + ".txt" : "/nonexistent/words";
    // The loader keeps its own copies of the path and the flag, so it does not depend on the
    // loop's variables. The flag is set after loading and chooses the note that names the file.
    h.dictionary = words::Dictionary([missing, named = c.named] {
      words::Loaded l = words::load_first(std::span(&missing, 1));
      l.named = named;
      return l;
    });
    // C is typed first in every case, which leaves R in the residue; the phrase has no Z at all.
    Keys keys = Keys().text("c");
    keys.list.insert(keys.list.end(), c.keys.list.begin(), c.keys.list.end());
    start(h, "ROMA CANE", keys);
    EXPECT_EQ(h.row(25), c.row);
  }
}

// pick_word is called directly, without the workbench, so its keys must be queued before the call.
// Each run ends with ESC, which returns no word.
TEST(WordHints, AnEmptyResidueOrNoFittingWordIsSaid) {
  Harness h;
  const words::WordList list("roma\n");
  h.type("x");
  h.key(KeyName::Escape);
  // A residue of blanks counts as empty. The X typed first does not change the message into one
  // about words that begin with X.
  EXPECT_FALSE(workbench::pick_word(h.p, list, "  "));
  EXPECT_EQ(h.trimmed(8), "Il residuo è vuoto: non resta alcuna lettera da usare !");
  Harness none;
  none.key(KeyName::Enter).key(KeyName::Escape);
  EXPECT_FALSE(workbench::pick_word(none.p, list, "XYZ"));
  EXPECT_EQ(none.trimmed(8), "Nessuna parola del dizionario si forma con le lettere del residuo !");
  // ENTER must beep and keep the page open; the ESC after it closes the page without a second
  // beep.
  EXPECT_EQ(none.con.beeps(), 1);  // ENTER with nothing to place
}

TEST(WordHints, TheUserOwnWordsAreSaidOnBothPages) {
  // Each call builds a new dictionary with three words and an own-word count of 2. The count is
  // set by hand, and the pages show it as given.
  const auto with_own = [] {
    return words::Dictionary([] {
      words::Loaded l;
      l.list = words::WordList("roma\namor\nmora\n");
      l.path = "(words given)";
      l.own_words = 2;
      return l;
    });
  };
  for (const KeyName page : {KeyName::F2, KeyName::F3}) {
    Harness h;
    h.dictionary = with_own();
    start(h, "ROMA", Keys().key(page));
    EXPECT_EQ(h.trimmed(2), "Con le tue parole di parole.txt: 2");
    Harness plain;
    plain.dictionary = words::dictionary_of("roma\namor\nmora\n");
    start(plain, "ROMA", Keys().key(page));
    EXPECT_EQ(plain.trimmed(2), "");
    // The first six characters are the start of the page's heading, "Parole" for F2 and "Anagra"
    // for F3. Comparing them shows that the own-words line fills row 2 without pushing the heading
    // off row 3.
    EXPECT_EQ(plain.trimmed(3).substr(0, 6), h.trimmed(3).substr(0, 6));
  }
}
