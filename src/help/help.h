// The help pages: their text, and the page shown full screen until a key is pressed.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace help {

// The page each screen opens on F1, numbered as their titles number them.
enum class HelpPage {
  StartMenu = 1,
  NewPhrase = 2,        // the phrase menu, no file tied to the phrase
  PhraseFromFile = 3,   // the phrase menu with a file tied
  LoadedEmpty = 4,      // a file loaded that holds no anagram
  LoadedList = 5,       // a file loaded with its list
  Completion = 6,
  ListViewer = 7,
  SwapMove = 8,         // the workbench in swap/move mode
  InsertDelete = 9,     // the workbench in insert/delete mode
  LoadBrowser = 10,
  SaveBrowser = 11,
  UnsavedWarning = 12,
  PhraseEditor = 13,
  WordHints = 14,
  WholeAnagrams = 15,   // the whole anagrams of the residue, F3 on the workbench
};
inline constexpr HelpPage kAllHelpPages[] = {
    HelpPage::StartMenu,  HelpPage::NewPhrase,    HelpPage::PhraseFromFile, HelpPage::LoadedEmpty,
    HelpPage::LoadedList, HelpPage::Completion,   HelpPage::ListViewer,     HelpPage::SwapMove,
    HelpPage::InsertDelete, HelpPage::LoadBrowser, HelpPage::SaveBrowser,   HelpPage::UnsavedWarning,
    HelpPage::PhraseEditor, HelpPage::WordHints,  HelpPage::WholeAnagrams,
};

// The colours of a piece of help text: title (1 on 15), body (0 on 15), highlight (4 on 15).
enum class Ink { Title, Body, Highlight };

struct Piece {
  Ink ink = Ink::Body;
  std::string_view text;  // code page 437; empty for an unused slot
};

inline constexpr std::size_t kMaxPieces = 5;

// One screen row of help text: its pieces follow each other from column 1.
struct Row {
  int row;                               // as numbered where the row is written
  std::array<Piece, kMaxPieces> pieces;  // the unused slots at the end are empty
};

// Consecutive rows written once and placed on one page or more.
struct Block {
  std::span<const Row> rows;
  int shift = 0;  // shown this many rows lower than numbered (negative: higher)
};

inline constexpr std::size_t kMaxBlocks = 6;

struct Page {
  std::array<Block, kMaxBlocks> blocks;  // in order of row; the unused ones at the end are empty
  bool ends_without_line_end;            // the last row is printed without a line end
};

// A row as it lands on screen.
struct PlacedRow {
  int row;                        // 1-24
  std::span<const Piece> pieces;  // the used pieces only
};

const Page& help_page(HelpPage page);

// The rows of a page, top to bottom, at their rows on screen.
std::vector<PlacedRow> placed_rows(const Page& page);

// Shows the page, waits for one key (consumed whole, not interpreted) and leaves 15 on 0.
void show_help(console::Console& con, HelpPage page);

}  // namespace help
