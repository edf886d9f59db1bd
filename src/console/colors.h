// The program's colours by what they are for: each screen asks for a role, never for numbers,
// so that a role looks the same wherever it appears. Foreground 16 and up blinks.
#pragma once

namespace console {

struct Colors {
  int fg = 15;
  int bg = 0;
};

namespace colors {

inline constexpr Colors kText{15, 0};         // what the user typed, values, plain text
inline constexpr Colors kLabel{14, 0};        // labels, prompts and the key hints beside them
inline constexpr Colors kTitle{31, 1};        // a screen's title bar and the start banner
inline constexpr Colors kSelection{4, 15};    // the highlighted choice of a menu or a list
inline constexpr Colors kHelpHint{17, 15};    // "(F1=HELP)" on the bottom row
inline constexpr Colors kMessage{26, 4};      // a message that comes with a beep
inline constexpr Colors kWarning{30, 0};      // a warning before something is lost
inline constexpr Colors kWarningName{31, 0};  // the name inside such a warning
inline constexpr Colors kResidue{4, 0};       // the letters a partial anagram left unused
inline constexpr Colors kPlain{7, 0};         // the console's own colours, as the program ends

// The workbench's residue rows: right after the residue is put in alphabetical order, and the
// vowels of a residue split into vowels and consonants (the consonants are plain text).
inline constexpr Colors kSortedResidue{10, 0};
inline constexpr Colors kResidueVowels{12, 0};

// The workbench's key box in each mode, with the keys beside it, and the box's title row.
inline constexpr Colors kSwapMoveKeys{12, 0};
inline constexpr Colors kSwapMoveKeysTitle{4, 15};
inline constexpr Colors kInsertDeleteKeys{11, 0};
inline constexpr Colors kInsertDeleteKeysTitle{1, 15};

// The selected phrase of the saved list, and the unused letters inside it.
inline constexpr Colors kListEntryLit{1, 15};
inline constexpr Colors kListResidueLit{4, 15};

// A help page: its text on the white page, its titles, the words it stresses, its bottom row.
inline constexpr Colors kHelpBody{0, 15};
inline constexpr Colors kHelpTitle{1, 15};
inline constexpr Colors kHelpHighlight{4, 15};
inline constexpr Colors kHelpFooter{20, 11};

}  // namespace colors
}  // namespace console
