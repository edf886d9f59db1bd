// The shared state of the program, with the names every routine uses.
#pragma once

#include <array>
#include <string>

#include "console/frame.h"

namespace app {

// One State for the whole run. Every number is 0 and every string empty at program start;
// start-up then sets CLEAR_WIDTH. The frame part (CLEAR_WIDTH, BOTTOM_LINE_DIRTY, LAST_KEY,
// F1_PRESSED) is read by the frame routines of the console.
struct State : console::FrameState {
  // The phrase and the anagram list: slot 0 the phrase, slots 1 to LIST_COUNT the entries.
  std::array<std::string, 102> ANAGRAM_LIST{};
  int LIST_COUNT = 0;   // 0-100
  int LIST_STATE = 0;   // 0 empty; 1 entries, not the anagram just completed; 2 that one added
  int FILE_STATE = 0;   // 0 no file tied; 1 phrase and list tied to FILE_NAME; 2 the new one in it
  std::string FILE_NAME;
  int FILE_COUNT = 0;   // anagram files in the working folder
  int NO_FILES = 0;
  int FOLDER_FULL = 0;

  std::string PHRASE;
  int PHRASE_LENGTH = 0;
  std::string CURRENT_ANAGRAM;
  std::string RESIDUE;
  int PARTIAL_FLAG = 0;
  std::string PARTIAL_ANAGRAM;
  std::string PARTIAL_RESIDUE;
  int PARTIAL_RESUME = 0;
  int SAME_PHRASE_RESTART = 0;
  int UNSAVED_KIND = 0;  // 0 the phrase, 1 the list
  int EDIT_RETURN = 0;   // 1 phrase screen, 2 workbench redraw, 3 completion screen, 4 re-normalise

  std::array<std::string, 21> MENU_TEXTS{};  // slots 1-14
  std::array<std::string, 11> MENU_ITEMS{};  // slots 1-7
  int MENU_CHOICE = 0;
  int MENU_COUNT = 0;
  int MENU_ROW = 0;

  int LAST_ERROR = 0;

  // The workbench, kept here because it survives the help page and a cancelled phrase edit.
  int ANAGRAM_LENGTH = 0;
  int ANAGRAM_LETTERS = 0;
  int PHRASE_LETTERS = 0;
  int CURSOR_POS = 0;
  int INSERT_MODE = 1;
  int RESIDUE_REARRANGED = 0;
  std::string PHRASE_TEMPLATE;
  std::string COMPACT_RESIDUE;
  int COMPACT_COUNT = 0;
  int KEY_CLASS = 0;
  int RESIDUE_HIT = 0;
  int CUT_BEFORE = 0;
  int CUT_AFTER = 0;
  int DELETE_KIND = 0;
  std::string RELEASED_CHAR;
  int TIDY_RESULT = 0;
  int SPLIT_VIEW = 0;
  int SHOW_PHRASE = 0;
  std::string RESIDUE_VOWELS;
  std::string RESIDUE_CONSONANTS;
  int CURSOR_ROW = 6;
  int CURSOR_COLUMN = 1;

  // The file-name prompt and the browser.
  int SAVE_MODE = 0;
  int NAME_ERROR = 0;
};

inline constexpr const char* SPACE_MARK = "_";
inline constexpr char SPACE_MARK_CHAR = '_';
inline constexpr const char* TEMP_FILE = "~tmp";
inline constexpr const char* VOWELS = "AEIOU";
inline const std::array<std::string, 2> EMPTY_MARKS = {"", " "};

}  // namespace app
