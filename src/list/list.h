// The list viewer and the text export.
#pragma once

#include "app/program.h"

namespace list {

// Pages through the list; on return PARTIAL_RESUME is 1 when a partial entry was picked.
void LIST_VIEWER(app::Program& p);
// Writes the phrase and the list to HHMMSS.txt and tells the user its name.
void TEXT_EXPORT(app::Program& p);

}  // namespace list
