// Random keys on random phrases, straight into the workbench model: after every key the anagram
// and the residue still hold exactly the letters of the phrase, and the cursor stays inside the
// anagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "console/keys.h"
#include "anagram_list/anagram_list.h"
#include "platform/random.h"
#include "workbench_model/model.h"

using namespace console;
using workbench_model::Mode;
using workbench_model::Model;

namespace {

// Dropping blanks and the skip character and sorting the rest turns a string into its bag of
// letters, duplicates kept, so two strings compare equal whatever their order: "BA_A" with skip
// '_' gives "AAB".
std::string letters_of(const std::string& s, char skip) {
  std::string out;
  for (char ch : s) {
    if (ch != skip && ch != ' ') out += ch;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What must hold after every key; empty when it does.
std::string broken_rule(const Model& m) {
  const std::string& a = m.anagram;
  std::string both = letters_of(a, workbench_model::kSpaceMark) + letters_of(m.residue, ' ');
  // Two sorted strings joined are not sorted, hence the second sort. For ANNA with anagram "NN"
  // and residue "A  A", "NN" + "AA" has to become "AANN" before it can match the phrase.
  std::sort(both.begin(), both.end());
  if (both != letters_of(m.phrase, ' ')) return "letters of anagram and residue differ from the phrase";
  if (!a.empty() && a[0] == workbench_model::kSpaceMark) return "anagram starts with a mark";
  for (char ch : a) {
    if (ch != workbench_model::kSpaceMark && (ch < 'A' || ch > 'Z')) return "anagram holds a stray character";
  }
  // The insert cursor stands in a gap, so a cursor equal to the length is legal; the swap pointer
  // stands on a character, so its last legal value is one less and an empty anagram has no legal
  // pointer at all.
  if (m.mode == Mode::InsertDelete) {
    if (m.cursor < 0 || m.cursor > m.length()) return "insert cursor outside the anagram";
  } else {
    if (a.empty()) return "swap/move mode on an empty anagram";
    if (m.cursor < 0 || m.cursor > m.length() - 1) return "pointer outside the anagram";
  }
  // Until the residue is rearranged, slot i holds either a blank or the letter at index i of the
  // phrase. The size check comes first so that indexing the phrase with i stays in range.
  if (!m.residue_rearranged) {
    if (m.residue.size() != m.phrase.size()) return "positional residue lost its shape";
    for (std::size_t i = 0; i < m.residue.size(); ++i) {
      if (m.residue[i] != ' ' && m.residue[i] != m.phrase[i]) return "letter in a slot of another letter";
    }
  }
  return "";
}

const console::Key kKeys[] = {KeyName::Left,
                              KeyName::Right,
                              KeyName::Home,
                              KeyName::End,
                              KeyName::CtrlLeft,
                              KeyName::CtrlRight,
                              KeyName::Delete,
                              KeyName::Backspace,
                              KeyName::Insert,
                              KeyName::Down,
                              KeyName::Up,
                              KeyName::PageDown,
                              KeyName::PageUp,
                              KeyName::F2,
                              console::Key::of_byte(' '),
                              console::Key::of_byte('_'),
                              console::Key::of_byte('7')};

}  // namespace

TEST(WorkbenchInvariant, HoldsAfterEveryRandomKey) {
  std::mt19937 rng(20260321);
  // Gives 0 to n - 1, and n must be positive because the modulo divides by it. The fixed seed
  // makes the drawn sequence repeat from run to run.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  platform::SplitMixRandom shuffle_source;
  shuffle_source.seed(20260321);
  long checks = 0;
  int completions = 0;
  for (int trial = 0; trial < 300; ++trial) {
    // A phrase of a few words from a small alphabet, so that letters repeat.
    const std::string alphabet = trial % 3 == 0 ? "AN" : "AEIORNSTLMCZ";
    std::string phrase;
    // Every tenth trial may have up to 12 words, the others up to 4; the longest phrase is 12
    // words of 9 letters and 11 blanks, 119 characters.
    const int words = 1 + pick(trial % 10 == 0 ? 12 : 4);
    for (int w = 0; w < words; ++w) {
      if (w) phrase += ' ';
      const int len = 1 + pick(9);
      for (int i = 0; i < len; ++i)
        phrase += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
    }
    phrase = phrase.substr(0, 120);
    while (phrase.back() == ' ') phrase.pop_back();

    Model m = Model::fresh(phrase);
    if (trial % 4 == 1 && letters_of(phrase, ' ').size() >= 2) {
      // A partial entry of the phrase taken up again.
      std::string letters = letters_of(phrase, ' ');
      std::shuffle(letters.begin(), letters.end(), rng);
      // The cut lies between 1 and size - 1, so both the anagram and the residue get at least one
      // letter. With a single letter pick would be called with 0, which the size test above rules
      // out.
      const std::size_t cut = 1 + static_cast<std::size_t>(pick(static_cast<int>(letters.size()) - 1));
      std::string anagram;
      for (std::size_t i = 0; i < cut; ++i) {
        if (i && pick(3) == 0) anagram += ' ';
        anagram += letters[i];
      }
      // The result is dereferenced without a check, so the text built here must keep the form
      // "anagram + residue" that split_partial accepts.
      m = Model::resumed(phrase, *anagram_list::split_partial(anagram + " + " + letters.substr(cut)));
    }
    ASSERT_EQ(broken_rule(m), "") << "at the start, phrase \"" << phrase << "\"";

    for (int k = 0; k < 160 && !m.complete(); ++k) {
      console::Key key;
      const int r = pick(10);
      if (r < 4) {  // a letter of the phrase, in either case
        char ch = phrase[static_cast<std::size_t>(pick(static_cast<int>(phrase.size())))];
        if (ch == ' ') ch = 'A';
        // The shift to lower case relies on the phrase holding only capitals and blanks, with the
        // blank already replaced above.
        key = console::Key::of_byte(pick(2) ? ch : static_cast<char>(ch - 'A' + 'a'));
      } else if (r == 4) {
        key = console::Key::of_byte(static_cast<char>('A' + pick(26)));
      } else if (r == 5 && pick(20) == 0) {
        key = KeyName::F1;
      } else {
        key = kKeys[static_cast<std::size_t>(pick(static_cast<int>(std::size(kKeys))))];
      }
      // The returned outcome is ignored on purpose: many drawn keys are invalid in the current
      // mode, and the rules must hold after those too.
      workbench_model::handle_key(m, key, shuffle_source);
      ++checks;
      const std::string rule = broken_rule(m);
      ASSERT_EQ(rule, "") << "after key " << k + 1 << " of phrase \"" << phrase << "\": anagram \""
                          << m.anagram << "\" residue \"" << m.residue << "\" cursor " << m.cursor << " mode "
                          << (m.mode == Mode::InsertDelete ? "insert/delete" : "swap/move");
    }
    completions += m.complete() ? 1 : 0;
  }
  // The runs went deep: many keys were checked and some anagrams were finished.
  EXPECT_GT(checks, 20000);
  EXPECT_GT(completions, 10);
}
