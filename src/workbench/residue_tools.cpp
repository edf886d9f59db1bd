// The residue tools: shuffle, sort, and the vowel and consonant rows.
#include "workbench/residue_tools.h"

#include "app/program.h"
#include "workbench/edit_operations.h"

namespace workbench {

void SPLIT_RESIDUE(app::State& st) {
  COMPACT(st);
  st.RESIDUE_VOWELS.clear();
  st.RESIDUE_CONSONANTS.clear();
  for (char ch : st.COMPACT_RESIDUE) {
    if (app::INSTR(app::VOWELS, std::string(1, ch)) != 0) {
      st.RESIDUE_VOWELS += ch;
    } else {
      st.RESIDUE_CONSONANTS += ch;
    }
  }
}

void SHUFFLE_RESIDUE(app::State& st, platform::Random& rnd) {
  std::string b;
  for (long x = st.COMPACT_COUNT; x >= 1; --x) {
    long y = static_cast<long>(rnd.next() * static_cast<double>(x) + 1.0);
    if (y > x) y = x;  // rounding of r * X must not point past the last letter
    b += app::MID(st.COMPACT_RESIDUE, y, 1);
    st.COMPACT_RESIDUE = app::LEFT(st.COMPACT_RESIDUE, y - 1) + app::RIGHT(st.COMPACT_RESIDUE, x - y);
  }
  st.COMPACT_RESIDUE = b;
  st.RESIDUE = b;
}

void SORT_RESIDUE(app::State& st) {
  std::string b;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string l(1, letter);
    for (long y = app::INSTR(st.COMPACT_RESIDUE, l); y != 0; y = app::INSTR(st.COMPACT_RESIDUE, l)) {
      b += l;
      st.COMPACT_RESIDUE =
          app::LEFT(st.COMPACT_RESIDUE, y - 1) + app::RIGHT(st.COMPACT_RESIDUE, st.COMPACT_COUNT - y);
      st.COMPACT_COUNT = static_cast<int>(st.COMPACT_RESIDUE.size());
    }
  }
  // Only letters A to Z come from a phrase; anything else (a damaged entry read back from a
  // file) keeps its place at the end rather than being lost.
  b += st.COMPACT_RESIDUE;
  st.COMPACT_RESIDUE = b;
  st.RESIDUE = b;
  st.COMPACT_COUNT = static_cast<int>(st.RESIDUE.size());
}

}  // namespace workbench
