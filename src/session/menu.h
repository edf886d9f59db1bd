// The program's menus: their entries, and the selection every menu runs.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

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

// Offers the entries from the row on, the first highlighted; the arrows move round them. Returns
// the entry chosen with ENTER, or nothing when F1 asks for the help page.
std::optional<MenuText> select_from_menu(Program& p, int row, const std::vector<MenuText>& entries);
inline std::optional<MenuText> select_from_menu(Program& p, int row, std::initializer_list<MenuText> entries) {
  return select_from_menu(p, row, std::vector<MenuText>(entries));
}

}  // namespace app
