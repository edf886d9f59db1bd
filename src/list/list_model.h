// The anagram list: append, delete and the capacity warnings.
#pragma once

#include "app/program.h"

namespace list {

// Adds CURRENT_ANAGRAM at the end; shows "Lista aggiornata" unless FILE_STATE is 2.
void LIST_APPEND(app::Program& p);
// Removes entry k (1 <= k <= LIST_COUNT); the caller rewrites a tied file.
void LIST_DELETE(app::State& st, int k);

// The warnings at 100 entries, drawn before the menu that follows them.
void CAPACITY_WARNING_A(app::Program& p);
void CAPACITY_WARNING_B(app::Program& p);
void CAPACITY_WARNING_C(app::Program& p);

}  // namespace list
