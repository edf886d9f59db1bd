// Placeholder until the workbench lands.
#include "workbench/workbench.h"

namespace workbench {

// Answers each way into the workbench with a fixed next step, touching no state; only the
// splitting of a partial entry does real work.
app::Step WORKBENCH_ENTRY(app::Program&, bool) { return app::Step::RestartFromStart; }
app::Step WORKBENCH_START(app::Program&) { return app::Step::RestartFromStart; }
app::Step WORKBENCH_REDRAW(app::Program&) { return app::Step::RestartFromStart; }
app::Step WORKBENCH_ESCAPE(app::Program&) { return app::Step::ProgramRestart; }
app::Step COMPLETION_SCREEN(app::Program&) { return app::Step::CompletionMenu; }

// Drops one character on each side of the first '+': "ROMA + TI" has it at 5, giving "ROMA" and
// "TI". Without a '+' both fields keep their values.
void SPLIT_PARTIAL_ENTRY(app::State& st, const std::string& entry) {
  auto p = entry.find('+');
  if (p == std::string::npos) return;
  st.PARTIAL_ANAGRAM = p >= 1 ? entry.substr(0, p - 1) : std::string();
  st.PARTIAL_RESIDUE = p + 2 <= entry.size() ? entry.substr(p + 2) : std::string();
}

}  // namespace workbench
