// Placeholder until the list subsystem lands.
#include "list/list_model.h"

namespace list {

void LIST_APPEND(app::Program& p) {
  app::State& st = p.st;
  st.LIST_COUNT += 1;
  st.ANAGRAM_LIST[static_cast<std::size_t>(st.LIST_COUNT)] = st.CURRENT_ANAGRAM;
  st.LIST_STATE = 2;
}

void LIST_DELETE(app::State& st, int k) {
  for (int j = k; j <= st.LIST_COUNT; ++j) st.ANAGRAM_LIST[static_cast<std::size_t>(j)] = st.ANAGRAM_LIST[static_cast<std::size_t>(j + 1)];
  st.LIST_COUNT -= 1;
}

void CAPACITY_WARNING_A(app::Program&) {}
void CAPACITY_WARNING_B(app::Program&) {}
void CAPACITY_WARNING_C(app::Program&) {}

}  // namespace list
