// Word hints as data: the page layout, the page's keys, and a word placed as if typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "console/cp437.h"
#include "support/harness.h"

#include "platform/random.h"
#include "workbench_model/model.h"
#include "workbench/word_hints.h"
#include "words/word_list.h"

using console::Key;
using console::KeyName;
using workbench::HintOutcome;

// The outcomes a key on the page comes to.
namespace outcome {
// The first three wrap a session answer, while help and closed come from HintOutcome's own makers.
// The tests compare whole outcomes, so a redraw where a beep is wanted fails.
const HintOutcome stay(session::Answer::Stay);
const HintOutcome redraw(session::Answer::Redraw);
const HintOutcome beep(session::Answer::Beep);
const HintOutcome help = HintOutcome::help(help::HelpPage::WordHints);
// The empty optional means the page ends with no word to place, which is what ESC must give.
const HintOutcome closed = HintOutcome::done(std::nullopt);
}  // namespace outcome
using workbench::Hints;

namespace {

// Keeps the order of the indices, so a test that compares the result checks the sorting of the
// hints as well as their choice.
std::vector<std::string> words_of(const words::WordList& list, const std::vector<words::WordIndex>& shown) {
  std::vector<std::string> out;
  for (words::WordIndex i : shown) out.emplace_back(list.word(i));
  return out;
}

// Brings a string to a form in which two strings are equal exactly when they hold the same letters
// the same number of times: "RO_MA" and "AMOR" both give "AMOR". The PlaceWord tests use it to
// show that no letter is lost or doubled between anagram and residue.
std::string sorted_letters(std::string s) {
  // Blanks and marks have to go first, since the residue may hold blanks where letters were taken
  // and the phrase has blanks of its own.
  std::erase_if(s, [](char c) { return c < 'A' || c > 'Z'; });
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace

TEST(WordHintLayout, EachPageTakesTheColumnsItsLongestWordAllows) {
  // 40 words of 18 letters, then 200 of 3: the first page has columns of 20, so 4 columns of
  // 15; the short words fill pages of 16 columns of 5... capped at the 80 columns.
  std::string text;
  // The last two letters count i in base 26, which keeps the words apart: i = 27 ends in BB. With
  // the 17 As that makes 19 letters.
  for (int i = 0; i < 40; ++i) text += std::string(17, 'A') + static_cast<char>('A' + i % 26) + static_cast<char>('A' + i / 26) + "\n";
  for (int i = 0; i < 200; ++i) text += std::string(1, static_cast<char>('A' + i % 26)) + static_cast<char>('A' + i / 26) + "Z\n";
  const words::WordList list(text);
  // The layout gets each index once, in list order, without passing through Hints::of, so no
  // choice of letters or names affects the pages.
  std::vector<words::WordIndex> all(list.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<words::WordIndex>(i);
  const auto pages = workbench::lay_out_hints(list, all);
  // An ASSERT, because pages[1] is read below and would be out of range if the layout gave a
  // single page.
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0].width, 21);  // 19 letters and two blanks
  // Three columns of 21 take 63 of the 80 places. A fourth would end at 84, or at 82 without its
  // two closing blanks, and still not fit.
  EXPECT_EQ(pages[0].count, 3u * workbench::kHintRows);
  // Pages follow on without a gap: the second starts at the index where the first stops.
  EXPECT_EQ(pages[1].first, pages[0].count);
  std::size_t total = 0;
  for (const auto& page : pages) {
    // The count is rounded up to whole columns, since a column begun takes its full width. The 2
    // spare places are the blanks after the last column, which may hang over the edge: 16 columns
    // of 5 make 80, and a 17th would make 85, too many.
    EXPECT_LE((page.count + workbench::kHintRows - 1) / workbench::kHintRows * static_cast<std::size_t>(page.width), 80u + 2);
    total += page.count;
  }
  // A word dropped or repeated at a page break would show in this sum.
  EXPECT_EQ(total, list.size());
}

TEST(WordHintKeys, LettersNarrowBackspaceWidensAndOtherKeysBeep) {
  const words::WordList list("roma\nramo\namor\nora\nmora\nrame\n");
  // The blank is no letter, so five letters are left. RAME is there thanks to the E; longer words
  // come first, and words of one length go by alphabet.
  Hints h = Hints::of(list, "ROMA E");
  EXPECT_EQ(words_of(list, h.shown), (std::vector<std::string>{"AMOR", "MORA", "RAME", "RAMO", "ROMA", "ORA"}));
  EXPECT_EQ(h.residue_letters, 5);

  struct Step {
    Key key;
    HintOutcome action;
    std::string prefix;
    std::size_t shown;
  };
  // The rows share one Hints and each starts from the state the row before left, so their order
  // matters. A letter is taken even when no word is left: RAX shows nothing, yet it redraws, and
  // BACKSPACE then brings back the two words of RA. The beep on BACKSPACE comes when the prefix is
  // already empty.
  const Step steps[] = {
      {Key::of_byte('r'), outcome::redraw, "R", 3},
      {Key::of_byte('\x85'), outcome::redraw, "RA", 2},  // à counts as A
      {Key::of_byte('x'), outcome::redraw, "RAX", 0},
      {KeyName::Enter, outcome::beep, "RAX", 0},  // nothing to place
      {KeyName::Backspace, outcome::redraw, "RA", 2},
      {KeyName::Backspace, outcome::redraw, "R", 3},
      {KeyName::Backspace, outcome::redraw, "", 6},
      {KeyName::Backspace, outcome::beep, "", 6},
      {Key::of_byte('1'), outcome::beep, "", 6},
      {KeyName::F3, outcome::beep, "", 6},
      {KeyName::F1, outcome::help, "", 6},
      {KeyName::Escape, outcome::closed, "", 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.prefix);
    EXPECT_EQ(workbench::handle_hint_key(h, list, s.key), s.action);
    EXPECT_EQ(h.prefix, s.prefix);
    EXPECT_EQ(h.shown.size(), s.shown);
  }
}

TEST(WordHintKeys, ArrowsKeepToThePageAndPageKeysGoFromPageToPage) {
  // 40 words of three letters: 40 on one page (five columns would hold 75), so the arrows stop
  // at its ends and the page keys have nowhere to go.
  std::string text;
  // The first 26 are aba to abz; the other 14 get a closing a, abaa to abna, so that all 40
  // differ.
  for (int i = 0; i < 40; ++i) text += std::string("ab") + static_cast<char>('a' + i % 26) + (i >= 26 ? "a" : "") + "\n";
  const words::WordList list(text);
  // Plenty of As and Bs and one of each other letter: ABBA needs two of both, so a single A or B
  // would leave words out and spoil the count of 40.
  Hints h = Hints::of(list, std::string(60, 'A') + std::string(60, 'B') + "CDEFGHIJKLMNOPQRSTUVWXYZ");
  ASSERT_EQ(h.shown.size(), 40u);
  // At the edge of the page an arrow changes nothing and makes no sound, whereas a page key with
  // no page to go to beeps, as below.
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Up), outcome::stay);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Down), outcome::redraw);
  EXPECT_EQ(h.selected, 1u);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Right), outcome::redraw);
  // Words run down the columns, so one column to the right is kHintRows indices further on, in the
  // same row.
  EXPECT_EQ(h.selected, 1u + workbench::kHintRows);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Left), outcome::redraw);
  EXPECT_EQ(h.selected, 1u);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::Left), outcome::stay);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::PageDown), outcome::beep);
  EXPECT_EQ(workbench::handle_hint_key(h, list, KeyName::PageUp), outcome::beep);
}

TEST(WordHintKeys, HomeEndALengthAtATimeAndNamesOnRequest) {
  // ROMA stands here in both spellings and so counts as a word, while Omar and MAO have no line in
  // small letters and count as names.
  const words::WordList list("roma\nramo\nora\nor\nRoma\nOmar\nMAO\nma\nmar\n");
  Hints h = Hints::of(list, "ROMA MR");
  // Names are left out until F4: OMAR and MAO (ROMA has a line in small letters too).
  EXPECT_EQ(words_of(list, h.shown), (std::vector<std::string>{"RAMO", "ROMA", "MAR", "ORA", "MA", "OR"}));
  struct Step {
    Key key;
    HintOutcome action;
    // Empty means words of every length are shown.
    std::optional<std::size_t> length;
    std::vector<std::string> shown;
    std::size_t selected;
  };
  const std::vector<std::string> all = {"RAMO", "ROMA", "MAR", "ORA", "MA", "OR"};
  // INS goes from all words to the longest, then down through 4, 3 and 2 and back to all; DEL goes
  // the other way, from 2 up. Lengths are taken from the words the prefix leaves: after O these
  // are 3 and 2, so DEL at 3 goes round to all. Each change of the list puts the selection back on
  // the first word. The rows build on one another.
  const Step steps[] = {
      {KeyName::End, outcome::redraw, std::nullopt, all, 5},
      {KeyName::End, outcome::stay, std::nullopt, all, 5},
      {KeyName::Home, outcome::redraw, std::nullopt, all, 0},
      {KeyName::Insert, outcome::redraw, 4, {"RAMO", "ROMA"}, 0},
      {KeyName::Insert, outcome::redraw, 3, {"MAR", "ORA"}, 0},
      {KeyName::Insert, outcome::redraw, 2, {"MA", "OR"}, 0},
      {KeyName::Insert, outcome::redraw, std::nullopt, all, 0},  // round to every length
      {KeyName::Delete, outcome::redraw, 2, {"MA", "OR"}, 0},
      {KeyName::Delete, outcome::redraw, 3, {"MAR", "ORA"}, 0},
      {Key::of_byte('o'), outcome::redraw, 3, {"ORA"}, 0},  // both narrow together
      // Only the lengths of the words that begin with O: none is longer.
      {KeyName::Delete, outcome::redraw, std::nullopt, {"ORA", "OR"}, 0},
      {KeyName::F4, outcome::redraw, std::nullopt, {"OMAR", "ORA", "OR"}, 0},
      {KeyName::Backspace, outcome::redraw, std::nullopt, {"OMAR", "RAMO", "ROMA", "MAO", "MAR", "ORA", "MA", "OR"}, 0},
      {KeyName::F4, outcome::redraw, std::nullopt, all, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(s.key.name));
    EXPECT_EQ(workbench::handle_hint_key(h, list, s.key), s.action);
    EXPECT_EQ(h.length, s.length);
    EXPECT_EQ(words_of(list, h.shown), s.shown);
    EXPECT_EQ(h.selected, s.selected);
  }
}

TEST(WordHintNotes, TheRowSaysWhyTheListCannotBeHad) {
  // Where a list can be had, on each platform.
#ifdef _WIN32
  const std::string install = "Nessun dizionario: italian.txt accanto al programma, o ROTALETTERINO_WORDS";
#elif defined(__EMSCRIPTEN__)
  const std::string install = "Nessun dizionario: manca il file italian.txt accanto alla pagina";
#else
  const std::string install = "Nessun dizionario: installa witalian o imposta ROTALETTERINO_WORDS";
#endif
  struct Case {
    words::Problem problem;
    // It matters for NotFound: a file the user named is reported by its path, otherwise the note
    // tells how to install a dictionary.
    bool named;
    std::string path;
    std::string note;  // UTF-8
  };
  // 13 + 70 + 11 = 94 characters, more than a whole row even before the words around it.
  const std::string deep = "/home/utente/" + std::string(70, 'x') + "/parole.txt";
  // In the last row 11 characters of "Dizionario ", 3 dots, the last 36 of the path and 29 of the
  // reason make exactly 79, the most the check below allows.
  const Case cases[] = {
      {words::Problem::NotFound, false, "/usr/share/dict/italian", install},
      {words::Problem::NotFound, true, "/home/u/parole.txt", "Dizionario /home/u/parole.txt non esiste"},
      {words::Problem::NotRegularFile, false, "/usr/share/dict/italian", "Dizionario /usr/share/dict/italian: non è un file normale"},
      {words::Problem::Unreadable, true, "parole.txt", "Dizionario parole.txt: lettura non riuscita"},
      {words::Problem::NoUsableWord, true, "parole.txt", "Dizionario parole.txt: nessuna parola utilizzabile"},
      // A long name loses its start: its end says which file it is.
      {words::Problem::NoUsableWord, true, deep, "Dizionario ..." + deep.substr(deep.size() - 36) + ": nessuna parola utilizzabile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    words::Loaded l;
    l.problem = c.problem;
    l.named = c.named;
    l.path = c.path;
    const std::string note = workbench::no_list_note(l);
    // The note is in code page 437, as the screen needs it, and is turned into UTF-8 to compare
    // with the table.
    EXPECT_EQ(console::cp437_to_utf8(note), c.note);
    // Measured before conversion, when one byte is one place on the row; in UTF-8 the è would
    // count as two.
    EXPECT_LE(note.size(), 79u);
  }
}

TEST(PlaceWord, InInsertModeItIsTheWordTypedLetterByLetter) {
  platform::SplitMixRandom random;
  workbench_model::Model placed = workbench_model::Model::fresh("ROMA AMOR");
  workbench_model::handle_key(placed, Key::of_byte('r'), random);
  // Copied after the R is typed, so both models start from the same state with the cursor past a
  // letter, and the word is not simply put into an empty anagram.
  workbench_model::Model typed = placed;
  workbench_model::place_word(placed, "AMO", random);
  for (char c : std::string("amo")) workbench_model::handle_key(typed, Key::of_byte(c), random);
  EXPECT_EQ(placed.anagram, "RAMO");
  EXPECT_EQ(placed.anagram, typed.anagram);
  // Compared as it stands, blanks included: the placed word must take its letters from the same
  // places of the residue as typing does.
  EXPECT_EQ(placed.residue, typed.residue);
  EXPECT_EQ(placed.cursor, typed.cursor);
  EXPECT_EQ(sorted_letters(placed.anagram + placed.residue), sorted_letters(placed.phrase));
}

TEST(PlaceWord, InSwapModeItGoesInAfterThePointedLetterInInsertMode) {
  platform::SplitMixRandom random;
  workbench_model::Model m = workbench_model::Model::fresh("ROMA AMOR");
  // Uses up both Rs of the phrase and leaves an A, an M and an O at hand for the word.
  for (char c : std::string("rr")) workbench_model::handle_key(m, Key::of_byte(c), random);
  workbench_model::handle_key(m, KeyName::Insert, random);  // swap/move, pointing at the second R
  workbench_model::handle_key(m, KeyName::Home, random);    // pointing at the first R
  workbench_model::place_word(m, "AMO", random);
  EXPECT_EQ(m.mode, workbench_model::Mode::InsertDelete);
  EXPECT_EQ(m.anagram, "RAMOR");
  // Past R, A, M and O and before the last R, where typing would go on.
  EXPECT_EQ(m.cursor, 4);
  EXPECT_EQ(sorted_letters(m.anagram + m.residue), sorted_letters(m.phrase));
}
