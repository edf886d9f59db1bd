// Random keys on random phrases: after every key the anagram and the residue still hold exactly
// the letters of the phrase, and the cursor stays inside the anagram.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "support/harness.h"
#include "workbench/workbench.h"

using testing_support::Harness;
using namespace console;
using app::Step;

namespace {

std::string letters_of(const std::string& s, char skip) {
  std::string out;
  for (char ch : s) {
    if (ch != skip && ch != ' ') out += ch;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What must hold at every key wait of the workbench; empty when it does.
std::string broken_rule(const app::State& st, bool resumed) {
  const std::string& a = st.CURRENT_ANAGRAM;
  std::string both = letters_of(a, '_') + letters_of(st.RESIDUE, ' ');
  std::sort(both.begin(), both.end());
  if (both != letters_of(st.PHRASE, ' ')) return "letters of anagram and residue differ from the phrase";
  if (st.ANAGRAM_LENGTH != static_cast<int>(a.size())) return "ANAGRAM_LENGTH out of step";
  if (!a.empty() && a[0] == '_') return "anagram starts with a mark";
  for (char ch : a) {
    if (ch != '_' && (ch < 'A' || ch > 'Z')) return "anagram holds a stray character";
  }
  if (st.INSERT_MODE == 1) {
    if (st.CURSOR_POS < 0 || st.CURSOR_POS > st.ANAGRAM_LENGTH) return "insert cursor outside the anagram";
  } else {
    if (a.empty()) return "swap/move mode on an empty anagram";
    if (st.CURSOR_POS < 0 || st.CURSOR_POS > st.ANAGRAM_LENGTH - 1) return "pointer outside the anagram";
  }
  if (!resumed && st.ANAGRAM_LETTERS != static_cast<int>(letters_of(a, '_').size()))
    return "ANAGRAM_LETTERS stale";
  if (st.RESIDUE_REARRANGED == 0) {
    if (st.RESIDUE.size() != st.PHRASE.size()) return "positional residue lost its shape";
    for (std::size_t i = 0; i < st.RESIDUE.size(); ++i) {
      if (st.RESIDUE[i] != ' ' && st.RESIDUE[i] != st.PHRASE[i]) return "letter in a slot of another letter";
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
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  long checks = 0;
  int completions = 0;
  for (int trial = 0; trial < 300; ++trial) {
    // A phrase of a few words from a small alphabet, so that letters repeat.
    const std::string alphabet = trial % 3 == 0 ? "AN" : "AEIORNSTLMCZ";
    std::string phrase;
    const int words = 1 + pick(trial % 10 == 0 ? 12 : 4);
    for (int w = 0; w < words; ++w) {
      if (w) phrase += ' ';
      const int len = 1 + pick(9);
      for (int i = 0; i < len; ++i)
        phrase += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
    }
    phrase = phrase.substr(0, 120);
    while (phrase.back() == ' ') phrase.pop_back();

    Harness h;
    h.st.PHRASE = phrase;
    h.st.ANAGRAM_LIST[0] = phrase;
    h.st.FILE_STATE = 1;
    const bool resumed = trial % 4 == 1 && letters_of(phrase, ' ').size() >= 2;
    if (resumed) {
      std::string letters = letters_of(phrase, ' ');
      std::shuffle(letters.begin(), letters.end(), rng);
      const std::size_t cut = 1 + static_cast<std::size_t>(pick(static_cast<int>(letters.size()) - 1));
      std::string anagram;
      for (std::size_t i = 0; i < cut; ++i) {
        if (i && pick(3) == 0) anagram += ' ';
        anagram += letters[i];
      }
      workbench::SPLIT_PARTIAL_ENTRY(h.st, anagram + " + " + letters.substr(cut));
      h.st.PARTIAL_RESUME = 1;
    }

    std::vector<console::Key> keys;
    for (int k = 0; k < 160; ++k) {
      const int r = pick(10);
      if (r < 4) {  // a letter of the phrase, in either case
        char ch = phrase[static_cast<std::size_t>(pick(static_cast<int>(phrase.size())))];
        if (ch == ' ') ch = 'A';
        keys.push_back(console::Key::of_byte(pick(2) ? ch : static_cast<char>(ch - 'A' + 'a')));
      } else if (r == 4) {
        keys.push_back(console::Key::of_byte(static_cast<char>('A' + pick(26))));
      } else if (r == 5 && pick(20) == 0) {
        keys.emplace_back(KeyName::F1);
      } else {
        keys.push_back(kKeys[static_cast<std::size_t>(pick(static_cast<int>(std::size(kKeys))))]);
      }
    }
    h.con.add_keys(keys);

    std::string failure;
    bool completed = false;
    h.con.on_wait = [&] {
      if (h.st.EDIT_RETURN != 2) {  // the completion screen has taken over
        completed = true;
        return;
      }
      if (!failure.empty()) return;
      ++checks;
      const std::string rule = broken_rule(h.st, resumed);
      if (rule.empty()) return;
      std::ostringstream out;
      out << rule << " after key " << h.con.keys_read() << " of phrase \"" << phrase << "\": anagram \""
          << h.st.CURRENT_ANAGRAM << "\" residue \"" << h.st.RESIDUE << "\" cursor " << h.st.CURSOR_POS
          << " mode " << h.st.INSERT_MODE;
      failure = out.str();
    };
    h.run(resumed ? Step::WorkbenchEntry : Step::WorkbenchFromPhraseMenu);
    ASSERT_TRUE(failure.empty()) << failure;
    completions += completed ? 1 : 0;
  }
  // The runs went deep: many keys were checked and some anagrams were finished.
  EXPECT_GT(checks, 20000);
  EXPECT_GT(completions, 10);
}
