// A highlight over the rows of a list that wraps round at both ends, as the menus and the list
// viewer's page move it.
#pragma once

namespace console {

// The highlighted row, from 0, among count rows: down from the last goes to the first, up from
// the first to the last.
struct WrappingSelection {
  int count = 1;
  int at = 0;

  void down() { at = at + 1 >= count ? 0 : at + 1; }
  void up() { at = at <= 0 ? count - 1 : at - 1; }
};

}  // namespace console
