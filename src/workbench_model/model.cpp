// The workbench's edit operations: every change to the anagram, the residue and the cursor.
#include "workbench_model/model.h"

#include <algorithm>

#include "text/text.h"

namespace workbench_model {

namespace {

constexpr std::string_view kVowels = "AEIOU";

// The first k characters, or the last k: nothing for k <= 0, the whole text for a k beyond it.
std::string first(const std::string& s, int k) {
  return k <= 0 ? std::string() : s.substr(0, static_cast<std::size_t>(k));
}
std::string last(const std::string& s, int k) {
  if (k <= 0) return {};
  if (static_cast<std::size_t>(k) >= s.size()) return s;
  return s.substr(s.size() - static_cast<std::size_t>(k));
}
// The character at position i, or nothing past the end.
std::optional<char> at(const std::string& s, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return std::nullopt;
  return s[static_cast<std::size_t>(i)];
}

bool is_insert(const Model& m) { return m.mode == Mode::InsertDelete; }

// The last place the cursor may stand: after the last character, or on it in swap/move mode.
int last_place(const Model& m) { return m.length() - (is_insert(m) ? 0 : 1); }

// Keeps the cursor inside the anagram after a merge of marks has shortened it.
void hold_cursor(Model& m) { m.cursor = std::clamp(m.cursor, 0, std::max(0, last_place(m))); }

// Merges runs of marks and drops a leading one. Says whether a leading mark went.
enum class Tidied { Nothing, Merged, DroppedLead };
Tidied tidy(Model& m) {
  if (m.anagram.empty()) return Tidied::Nothing;
  Tidied result = text::collapse_runs(m.anagram, kSpaceMark) ? Tidied::Merged : Tidied::Nothing;
  if (!m.anagram.empty() && m.anagram[0] == kSpaceMark) {
    m.anagram.erase(0, 1);
    result = Tidied::DroppedLead;
  }
  return result;
}

// Puts one letter back: appended to a rearranged residue, which is then compacted, else into
// the leftmost empty slot that the phrase holds for it.
void give_back(Model& m, char letter) {
  if (m.residue_rearranged) {
    m.residue = text::without_blanks(m.residue + letter);
    return;
  }
  for (std::size_t from = 0;;) {
    const std::size_t slot = m.phrase.find(letter, from);
    // Every letter in the anagram came from a slot of the phrase that holds it, so a free slot
    // is always found; the test only keeps a damaged state from writing outside the residue.
    if (slot == std::string::npos || slot >= m.residue.size()) return;
    if (m.residue[slot] == letter) {
      from = slot + 1;
      continue;
    }
    m.residue[slot] = letter;
    return;
  }
}

// A letter from the residue slot `taken`, placed at the cursor: inserted, or in swap/move mode
// in place of the pointed character, which goes back to the residue. False when the pointed
// character is a mark: a letter never takes the place of a blank between words.
bool place_letter(Model& m, char letter, std::size_t taken) {
  const std::optional<char> replaced = is_insert(m) ? std::nullopt : at(m.anagram, m.cursor);
  if (replaced == kSpaceMark) return false;
  const std::string old = m.anagram;
  m.anagram = first(old, m.cursor) + letter + last(old, static_cast<int>(old.size()) - m.cursor - (is_insert(m) ? 0 : 1));
  if (is_insert(m)) m.cursor += 1;
  m.residue[taken] = ' ';
  if (replaced) give_back(m, *replaced);
  return true;
}

// DEL (after the cursor) or BACKSPACE (before it) in insert/delete mode. Says whether a letter
// went back to the residue.
bool delete_at(Model& m, int index) {
  const std::optional<char> removed = at(m.anagram, index);
  const std::string old = m.anagram;
  m.anagram = first(old, index) + last(old, static_cast<int>(old.size()) - index - 1);
  const bool letter_back = removed && *removed != kSpaceMark;
  if (letter_back) give_back(m, *removed);
  tidy(m);
  return letter_back;
}

void insert_blank(Model& m) {
  if (m.cursor == 0 || !is_insert(m) || at(m.anagram, m.cursor) == kSpaceMark) return;
  m.anagram.insert(static_cast<std::size_t>(m.cursor), 1, kSpaceMark);
  m.cursor += 1;
}

void move_cursor(Model& m, console::KeyName key) {
  switch (key) {
    case console::KeyName::Right:
      if (m.cursor < last_place(m)) m.cursor += 1;
      break;
    case console::KeyName::Left:
      if (m.cursor > 0) m.cursor -= 1;
      break;
    case console::KeyName::Home: m.cursor = 0; break;
    case console::KeyName::End: m.cursor = last_place(m); break;
    default: break;
  }
}

void switch_mode(Model& m) {
  if (is_insert(m)) {
    // The character before the insertion point, or the first one from the start.
    m.mode = Mode::SwapMove;
    m.cursor = std::max(0, m.cursor - 1);
  } else {
    // Just after the pointed character.
    m.mode = Mode::InsertDelete;
    m.cursor += 1;
  }
}

void swap_chars(Model& m, int a, int b) {
  std::swap(m.anagram[static_cast<std::size_t>(a)], m.anagram[static_cast<std::size_t>(b)]);
}

void drag_left(Model& m) {
  if (m.cursor <= 0 || m.cursor >= m.length()) return;
  swap_chars(m, m.cursor, m.cursor - 1);
  tidy(m);
  m.cursor -= 1;
  hold_cursor(m);
}

void drag_right(Model& m) {
  for (;;) {
    if (m.cursor < 0 || m.cursor >= m.length() - 1) return;
    swap_chars(m, m.cursor + 1, m.cursor);
    const Tidied tidied = tidy(m);
    // A mark that reached the front was dropped: the pointed character is now first, and it
    // moves once more so that the key still takes it one place to the right.
    if (tidied == Tidied::DroppedLead) continue;
    m.cursor += tidied == Tidied::Merged ? 0 : 1;
    hold_cursor(m);
    return;
  }
}

void shuffle_residue(Model& m, platform::Random& random) {
  std::string left = m.compact_residue();
  std::string shuffled;
  for (int x = static_cast<int>(left.size()); x >= 1; --x) {
    // rounding of r * x must not point past the last letter
    const int y = std::min(x, static_cast<int>(random.next() * static_cast<double>(x) + 1.0));
    shuffled += left[static_cast<std::size_t>(y - 1)];
    left.erase(static_cast<std::size_t>(y - 1), 1);
  }
  m.residue = shuffled;
}

void sort_residue(Model& m) {
  std::string letters = m.compact_residue();
  // Only letters A to Z come from a phrase; anything else (a damaged entry read back from a
  // file) keeps its place at the end rather than being lost.
  std::stable_partition(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const auto letters_end = std::find_if(letters.begin(), letters.end(), [](char c) { return c < 'A' || c > 'Z'; });
  std::stable_sort(letters.begin(), letters_end);
  m.residue = letters;
}

KeyEffect command_key(Model& m, console::Key key, platform::Random& random) {
  using console::KeyName;
  KeyEffect e;
  const bool insert = is_insert(m);
  switch (key.name) {
    case KeyName::Right:
    case KeyName::Left:
    case KeyName::Home:
    case KeyName::End: move_cursor(m, key.name); return e;
    case KeyName::CtrlLeft:
      if (insert) break;
      drag_left(m);
      return e;
    case KeyName::CtrlRight:
      if (insert) break;
      drag_right(m);
      return e;
    case KeyName::Delete:
      if (!insert || m.cursor >= m.length()) break;
      if (delete_at(m, m.cursor)) e.residue = ResidueLook::Plain;
      hold_cursor(m);
      return e;
    case KeyName::Backspace:
      if (!insert) break;
      // At the start of the anagram there is nothing to delete; the key is still a valid one.
      if (m.cursor == 0) return e;
      if (delete_at(m, m.cursor - 1)) e.residue = ResidueLook::Plain;
      m.cursor -= 1;
      hold_cursor(m);
      return e;
    case KeyName::Down:
      shuffle_residue(m, random);
      m.residue_rearranged = true;
      e.residue = ResidueLook::Plain;
      return e;
    case KeyName::Up:
      sort_residue(m);
      m.residue_rearranged = true;
      e.residue = ResidueLook::Sorted;
      return e;
    case KeyName::PageDown:
      m.split_view = !m.split_view;
      e.residue = ResidueLook::Plain;
      return e;
    case KeyName::PageUp:
      m.show_phrase = !m.show_phrase;
      e.phrase_row = true;
      return e;
    default: break;
  }
  e.invalid = true;
  return e;
}

}  // namespace

Model Model::fresh(std::string phrase) {
  Model m;
  m.residue = phrase;
  m.phrase = std::move(phrase);
  return m;
}

Model Model::resumed(std::string phrase, const anagram_list::PartialHalves& halves) {
  Model m;
  m.phrase = std::move(phrase);
  m.anagram = halves.anagram;
  std::replace(m.anagram.begin(), m.anagram.end(), ' ', kSpaceMark);
  m.residue = halves.residue;
  // The entry does not keep the slots of the phrase, so returning letters are appended.
  m.residue_rearranged = true;
  return m;
}

bool Model::complete() const {
  const auto letters = std::count_if(anagram.begin(), anagram.end(), [](char c) { return c != kSpaceMark; });
  return letters == text::letter_count(phrase);
}

std::string Model::entry() const {
  std::string out = anagram;
  std::replace(out.begin(), out.end(), kSpaceMark, ' ');
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

anagram_list::PartialHalves Model::partial() const {
  return {entry(), compact_residue()};
}

std::string Model::compact_residue() const {
  return text::without_blanks(residue);
}

std::string Model::residue_vowels() const {
  std::string out;
  for (char c : compact_residue()) {
    if (kVowels.find(c) != std::string_view::npos) out += c;
  }
  return out;
}

std::string Model::residue_consonants() const {
  std::string out;
  for (char c : compact_residue()) {
    if (kVowels.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

KeyEffect handle_key(Model& m, console::Key key, platform::Random& random) {
  using console::KeyName;
  KeyEffect e;
  if (key == KeyName::Insert && m.length() != 0) {
    switch_mode(m);
    e.key_help = true;
  } else if (key.is_extended() || key == KeyName::Backspace) {
    e = command_key(m, key, random);
  } else if (key == KeyName::CtrlEnter || key == KeyName::Enter || key == KeyName::Escape) {
    e.invalid = true;
  } else if (key.ch == ' ') {
    insert_blank(m);
  } else {
    const char letter = text::upper_case(std::string_view(&key.ch, 1))[0];
    const std::size_t taken = letter >= 'A' && letter <= 'Z' ? m.residue.find(letter) : std::string::npos;
    if (taken == std::string::npos) {
      e.invalid = true;
    } else if (place_letter(m, letter, taken)) {
      e.residue = ResidueLook::Plain;
    }
  }
  return e;
}

void place_word(Model& m, std::string_view word, platform::Random& random) {
  if (m.mode == Mode::SwapMove && m.length() != 0) handle_key(m, console::KeyName::Insert, random);
  for (char letter : word) handle_key(m, console::Key::of_byte(letter), random);
}

void place_words(Model& m, const std::vector<std::string>& words, platform::Random& random) {
  if (m.mode == Mode::SwapMove && m.length() != 0) handle_key(m, console::KeyName::Insert, random);
  const console::Key gap = console::Key::of_byte(' ');
  const auto letter_at = [&](int i) { return at(m.anagram, i).value_or(kSpaceMark) != kSpaceMark; };
  if (letter_at(m.cursor - 1)) handle_key(m, gap, random);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) handle_key(m, gap, random);
    for (char letter : words[i]) handle_key(m, console::Key::of_byte(letter), random);
  }
  // The letters typed before the cursor was moved back keep their distance too.
  if (letter_at(m.cursor)) handle_key(m, gap, random);
}

}  // namespace workbench_model
