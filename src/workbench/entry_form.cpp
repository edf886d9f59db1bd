// The anagram as an entry of the list: SPACE_MARKs and blanks, and the partial form.
#include "workbench/entry_form.h"

#include <algorithm>

#include "app/program.h"
#include "phrase/phrase.h"
#include "workbench/workbench.h"

namespace workbench {

void MARKS_TO_BLANKS(app::State& st) {
  std::replace(st.CURRENT_ANAGRAM.begin(), st.CURRENT_ANAGRAM.end(), app::SPACE_MARK_CHAR, ' ');
  while (!st.CURRENT_ANAGRAM.empty() && st.CURRENT_ANAGRAM.back() == ' ') st.CURRENT_ANAGRAM.pop_back();
}

void BLANKS_TO_MARKS(app::State& st) {
  std::replace(st.CURRENT_ANAGRAM.begin(), st.CURRENT_ANAGRAM.end(), ' ', app::SPACE_MARK_CHAR);
}

void MAKE_PARTIAL(app::State& st) {
  st.PARTIAL_FLAG = 1;
  MARKS_TO_BLANKS(st);
  st.PARTIAL_ANAGRAM = st.CURRENT_ANAGRAM;
  st.PARTIAL_RESIDUE = phrase::STRIN(st.RESIDUE);
}

void RESUME_PARTIAL(app::State& st) {
  st.PARTIAL_RESUME = 0;
  st.CURRENT_ANAGRAM = st.PARTIAL_ANAGRAM;
  BLANKS_TO_MARKS(st);
  st.RESIDUE = st.PARTIAL_RESIDUE;
  st.ANAGRAM_LENGTH = static_cast<int>(st.CURRENT_ANAGRAM.size());
  // The entry does not keep the slots of the phrase, so returning letters are appended.
  st.RESIDUE_REARRANGED = 1;
}

std::optional<PartialHalves> split_partial(const std::string& entry) {
  // One blank stands on each side of the plus sign.
  const long p = app::INSTR(entry, "+");
  if (p == 0) return std::nullopt;
  return PartialHalves{app::LEFT(entry, p - 2), app::MID(entry, p + 2)};
}

void SPLIT_PARTIAL_ENTRY(app::State& st, const std::string& entry) {
  if (auto halves = split_partial(entry)) {
    st.PARTIAL_ANAGRAM = std::move(halves->anagram);
    st.PARTIAL_RESIDUE = std::move(halves->residue);
  }
}

}  // namespace workbench
