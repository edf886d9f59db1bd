// The list viewer as data: the page of eight entries on view, the highlighted row, and what each
// key does to them. Nothing here draws.
#pragma once

#include "anagram_list/anagram_list.h"
#include "console/keys.h"
#include "console/selection.h"

namespace list {

inline constexpr int kViewerPageSize = 8;

struct Viewer {
  int page_first = 1;  // first entry of the page on view
  int page_last = 0;   // last entry the page may show
  // The highlighted row of the page: it goes round the page's rows, or round the rows the last
  // page has.
  console::WrappingSelection selection{kViewerPageSize};
  bool double_spaced = false;  // a row between entries, unless the phrase is long

  static Viewer of(const AnagramList& list);
  // The last entry the page shows of a list of count entries.
  int page_shown(int count) const;
  // The highlighted entry's number, or 0 when the highlight stands on an empty row.
  int highlighted(int count) const;
};

enum class ViewerAction {
  Redraw,  // the page is drawn again after every key
  Beep,    // no page further on, or a key with nothing to do here
  Help,    // F1: the help page, then the viewer again from its first row
  Resume,  // ENTER on a partial entry: it is taken up on the workbench
  Delete,  // DEL on an entry
  Close,   // ESC
};

// One key in the viewer. Resume and Delete act on the highlighted entry.
ViewerAction handle_key(Viewer& v, const AnagramList& list, console::Key key);

}  // namespace list
