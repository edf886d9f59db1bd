// The fewest bytes any encoding made of the usual control sequences can spend on a change of the
// screen: the floor under every frame encoder, against which the program's encoder is measured.
#pragma once

#include "encoding_costs.h"

namespace bench {

struct SearchOptions {
  bool repeat = false;  // REP: the character before, again n times
  bool tabs = false;    // HT, at the default tab stops (every eight columns)
};

// The fewest bytes that bring a terminal of exactly 80x25 (back-colour erase, autowrap off) from
// one screen to the other, cursor and its visibility included, over every encoding that writes
// the rows from the top and each row from the left with: characters in UTF-8, SGR with what
// changes, CUP, CHA, CUF, BS, CR, LF, ECH, EL, one ED before anything else, and REP and HT where
// asked. An exhaustive search: a shortest path over (row, column, pen, what an EL left).
int fewest_bytes(const Snapshot& before, const Snapshot& after, SearchOptions options = {});

}  // namespace bench
