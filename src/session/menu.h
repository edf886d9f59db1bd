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
#include "session/screen_runner.h"

namespace session {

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

// A menu as data: its entries and the highlighted one, the first to begin with, and the help
// page of the screen it is part of.
struct Menu {
  std::vector<MenuText> entries;
  help::HelpPage help = help::HelpPage::StartMenu;
  bool shows_folder = false;  // its screen shows what the folder holds
  console::WrappingSelection selection{static_cast<int>(entries.size())};

  MenuText highlighted() const { return entries[static_cast<std::size_t>(selection.at)]; }
};

// What a menu ends with: the entry chosen, or nothing when its screen is to be drawn again.
using MenuOutcome = Outcome<std::optional<MenuText>>;
using MenuKeys = std::span<const KeyRow<Menu, std::optional<MenuText>>>;

// Every menu's keys: the arrows move round the entries, ENTER chooses, F1 shows the help page
// and ends the menu, whose screen is drawn again.
MenuKeys menu_keys();

// One key on the menu.
MenuOutcome handle_key(Menu& menu, console::Key key);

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

}  // namespace session
