// Placeholder until the list subsystem lands.
#include "list/list.h"

namespace list {

void LIST_VIEWER(app::Program& p) { p.st.PARTIAL_RESUME = 0; }
void TEXT_EXPORT(app::Program&) {}

}  // namespace list
