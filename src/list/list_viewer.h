// The list viewer as data: the page of eight entries on view, the highlighted row, and what each
// key does to them. Nothing here draws.
#pragma once

#include "anagram_list/anagram_list.h"
#include "console/keys.h"
#include "console/selection.h"
#include "session/screen_runner.h"

namespace list {

inline constexpr int kViewerPageSize = 8;

struct Viewer {
  int page_first = 1;  // first entry of the page on view
  int page_last = 0;   // last entry the page may show
  // The highlighted row of the page: it goes round the page's rows, or round the rows the last
  // page has.
  console::WrappingSelection selection{kViewerPageSize};
  bool double_spaced = false;  // a row between entries, unless the phrase is long

  static Viewer of(const anagram_list::AnagramList& list);
  // The last entry the page shows of a list of count entries.
  int page_shown(int count) const;
  // The highlighted entry's number, or 0 when the highlight stands on an empty row.
  int highlighted(int count) const;
};

// Why the viewer's keys stop: ENTER on a partial entry, to take it up on the workbench; DEL on an
// entry, which goes, and the keys go on; ESC. Resume and Delete act on the highlighted entry.
enum class ViewerEnd { Resume, Delete, Closed };
using ViewerOutcome = session::Outcome<ViewerEnd>;

// What the viewer's keys act on.
struct ViewerScreen {
  Viewer& viewer;
  const anagram_list::AnagramList& list;
};
using ViewerKeys = std::span<const session::KeyRow<ViewerScreen, ViewerEnd>>;
ViewerKeys viewer_keys();

// One key in the viewer: the page is drawn again after every key but ESC and F1, whose help
// page is followed by the viewer again from its first row.
ViewerOutcome handle_key(Viewer& v, const anagram_list::AnagramList& list, console::Key key);

}  // namespace list
