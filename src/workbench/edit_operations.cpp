// The edit operations of the workbench: every change to the anagram, the residue and the cursor.
#include "workbench/edit_operations.h"

#include <algorithm>

#include "app/program.h"
#include "console/keys.h"
#include "phrase/phrase.h"

namespace workbench {

using app::LEFT;
using app::MID;
using app::RIGHT;

namespace {
long length_of(const std::string& s) {
  return static_cast<long>(s.size());
}
}  // namespace

void COUNT_LETTERS(app::State& st) {
  st.ANAGRAM_LETTERS = static_cast<int>(std::count_if(st.CURRENT_ANAGRAM.begin(), st.CURRENT_ANAGRAM.end(),
                                                      [](char ch) { return ch != app::SPACE_MARK_CHAR; }));
}

void COMPACT(app::State& st) {
  std::string copy = st.RESIDUE;
  st.COMPACT_RESIDUE = phrase::STRIN(copy);
  st.COMPACT_COUNT = static_cast<int>(st.COMPACT_RESIDUE.size());
}

void PLACE_CHAR(app::State& st, const std::string& c) {
  const std::string old = st.CURRENT_ANAGRAM;
  st.RELEASED_CHAR.clear();
  if (st.INSERT_MODE == 0) st.RELEASED_CHAR = MID(old, st.CURSOR_POS + 1, 1);
  // A letter never takes the place of a blank between words.
  if (st.RELEASED_CHAR == app::SPACE_MARK && !c.empty()) return;
  if (st.DELETE_KIND != 0) st.RELEASED_CHAR = MID(old, st.CURSOR_POS + 2 - st.DELETE_KIND, 1);
  st.CURRENT_ANAGRAM = LEFT(old, st.CURSOR_POS - st.CUT_BEFORE) + c +
                       RIGHT(old, st.ANAGRAM_LENGTH - st.CURSOR_POS - st.CUT_AFTER - (1 - st.INSERT_MODE));
  st.ANAGRAM_LENGTH = static_cast<int>(st.CURRENT_ANAGRAM.size());
  COUNT_LETTERS(st);
  st.CURSOR_POS += st.INSERT_MODE;
}

bool take_and_release(app::State& st) {
  if (st.RELEASED_CHAR == app::SPACE_MARK) return false;
  if (st.KEY_CLASS == 2 && st.RESIDUE_HIT >= 1 && st.RESIDUE_HIT <= length_of(st.RESIDUE)) {
    st.RESIDUE[static_cast<std::size_t>(st.RESIDUE_HIT - 1)] = ' ';
  }
  if (st.INSERT_MODE == 0 || st.DELETE_KIND != 0) RELEASE_LETTER(st, st.RELEASED_CHAR);
  return true;
}

void RELEASE_LETTER(app::State& st, const std::string& x) {
  if (x.empty()) return;
  if (st.RESIDUE_REARRANGED == 1) {
    st.RESIDUE += x;
    COMPACT(st);
    st.RESIDUE = st.COMPACT_RESIDUE;
    return;
  }
  long start = 1;
  for (;;) {
    const long p = app::INSTR(st.PHRASE_TEMPLATE, x, start);
    // Every letter in the anagram came from a slot of the phrase that holds it, so a free slot
    // is always found; the test only keeps a damaged state from writing outside the residue.
    if (p == 0 || p > length_of(st.RESIDUE)) return;
    if (MID(st.RESIDUE, p, 1) == x) {
      start = p + 1;
      continue;
    }
    st.RESIDUE[static_cast<std::size_t>(p - 1)] = x[0];
    return;
  }
}

void TIDY_ANAGRAM(app::State& st) {
  if (st.ANAGRAM_LENGTH == 0) return;
  std::string copy = st.CURRENT_ANAGRAM;
  phrase::COLLAPSE_RUNS(copy, app::SPACE_MARK_CHAR, st.TIDY_RESULT);
  st.CURRENT_ANAGRAM = copy;
  st.ANAGRAM_LENGTH = static_cast<int>(copy.size());
  if (!st.CURRENT_ANAGRAM.empty() && st.CURRENT_ANAGRAM[0] == app::SPACE_MARK_CHAR) {
    st.CURRENT_ANAGRAM.erase(0, 1);
    st.ANAGRAM_LENGTH -= 1;
    st.TIDY_RESULT = 2;
  }
}

void INSERT_BLANK(app::State& st) {
  if (st.CURSOR_POS == 0) return;
  if (st.INSERT_MODE == 0) return;
  if (MID(st.CURRENT_ANAGRAM, st.CURSOR_POS + 1, 1) == app::SPACE_MARK) return;
  PLACE_CHAR(st, app::SPACE_MARK);
}

void MOVE_CURSOR(app::State& st, console::Key key) {
  // In swap/move mode the cursor points at a character, so it stops one place earlier.
  const int last = st.ANAGRAM_LENGTH - (1 - st.INSERT_MODE);
  if (key == console::KeyName::Right) {
    if (st.CURSOR_POS < last) st.CURSOR_POS += 1;
  } else if (key == console::KeyName::Left) {
    if (st.CURSOR_POS > 0) st.CURSOR_POS -= 1;
  } else if (key == console::KeyName::Home) {
    st.CURSOR_POS = 0;
  } else if (key == console::KeyName::End) {
    st.CURSOR_POS = last;
  }
}

void SWITCH_MODE(app::State& st) {
  st.INSERT_MODE = 1 - st.INSERT_MODE;
  // To insert/delete: just after the pointed character. To swap/move: the character before
  // the insertion point, or the first one from the start.
  const int from_start = (st.CURSOR_POS == 0 && st.INSERT_MODE == 0) ? 1 : 0;
  st.CURSOR_POS = 2 * st.INSERT_MODE + st.CURSOR_POS - 1 + from_start;
}

namespace {
// Exchanges the characters at positions a and b, counting from 1.
void exchange(std::string& s, long a, long b) {
  std::swap(s[static_cast<std::size_t>(a - 1)], s[static_cast<std::size_t>(b - 1)]);
}
}  // namespace

void MOVE_LEFT(app::State& st) {
  if (st.CURSOR_POS <= 0 || st.CURSOR_POS >= st.ANAGRAM_LENGTH) return;
  exchange(st.CURRENT_ANAGRAM, st.CURSOR_POS + 1, st.CURSOR_POS);
  TIDY_ANAGRAM(st);
  st.CURSOR_POS -= 1;
  HOLD_CURSOR(st);
}

void MOVE_RIGHT(app::State& st) {
  for (;;) {
    if (st.CURSOR_POS < 0 || st.CURSOR_POS >= st.ANAGRAM_LENGTH - 1) return;
    exchange(st.CURRENT_ANAGRAM, st.CURSOR_POS + 2, st.CURSOR_POS + 1);
    st.TIDY_RESULT = 0;
    TIDY_ANAGRAM(st);
    // A mark that reached the front was dropped: the pointed character is now first, and it
    // moves once more so that the key still takes it one place to the right.
    if (st.TIDY_RESULT == 2) continue;
    st.CURSOR_POS = st.CURSOR_POS + 1 - st.TIDY_RESULT;
    HOLD_CURSOR(st);
    return;
  }
}

void HOLD_CURSOR(app::State& st) {
  const int last = std::max(0, st.ANAGRAM_LENGTH - (1 - st.INSERT_MODE));
  st.CURSOR_POS = std::clamp(st.CURSOR_POS, 0, last);
}

}  // namespace workbench
