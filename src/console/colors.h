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
inline constexpr Colors kHelpFooter{20, 11};  // the help page's bottom row
inline constexpr Colors kPlain{7, 0};         // the console's own colours, as the program ends

}  // namespace colors
}  // namespace console
