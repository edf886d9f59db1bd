// The menu texts and MENU_SELECT, which runs every menu of the program.
#pragma once

#include <initializer_list>

#include "app/program.h"

namespace app {

// Fills MENU_TEXTS slots 1-14.
void FILL_MENU_TEXTS(State& st);

// Offers MENU_ITEMS 1 to MENU_COUNT from row MENU_ROW with MENU_CHOICE highlighted; returns on
// ENTER or F1 with MENU_CHOICE, LAST_KEY and F1_PRESSED set.
void MENU_SELECT(Program& p);

// Sets MENU_ITEMS from a list of MENU_TEXTS numbers and MENU_COUNT to their number.
void SET_MENU(State& st, std::initializer_list<int> text_numbers);

}  // namespace app
