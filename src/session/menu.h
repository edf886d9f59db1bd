// The program's menus: their entries, and the selection every menu runs.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/selection.h"
#include "help/help.h"
#include "session/program.h"

namespace app {

enum class MenuText {
  NewPhrase,
  LoadFile,
  EndProgram,
  SavePhrase,
  AnagramPhrase,
  ViewList,
  ExportList,
  CreateList,
  SaveList,
  AddToList,
  AddToListAndFile,
  SamePhrase,
  RestartFromStart,
  EditPhrase,
};

// The entry as the menu shows it, in code page 437.
std::string_view menu_text(MenuText text);

// A menu as data: its entries and the highlighted one, the first to begin with.
struct Menu {
  std::vector<MenuText> entries;
  console::WrappingSelection selection{static_cast<int>(entries.size())};

  MenuText highlighted() const { return entries[static_cast<std::size_t>(selection.at)]; }
};

enum class MenuAction {
  Stay,    // a key the menu has no use for
  Redraw,  // the highlight moved
  Choose,  // ENTER on the highlighted entry
  Help,    // F1
};

// One key on the menu: the arrows move round the entries.
MenuAction handle_key(Menu& menu, console::Key key);

// Offers the entries from the row on, the first highlighted. Returns the entry chosen with ENTER;
// F1 shows the menu's help page over the screen and returns nothing, and the caller draws its
// screen again. A screen that shows what the folder holds (shows_folder) is also drawn again when
// files come into the folder while the menu waits (the page's Upload): nothing is returned.
std::optional<MenuText> select_from_menu(Program& p, int row, const std::vector<MenuText>& entries,
                                         help::HelpPage help, bool shows_folder = false);
inline std::optional<MenuText> select_from_menu(Program& p, int row, std::initializer_list<MenuText> entries,
                                                help::HelpPage help, bool shows_folder = false) {
  return select_from_menu(p, row, std::vector<MenuText>(entries), help, shows_folder);
}

}  // namespace app
