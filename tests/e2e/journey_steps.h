// Steps shared by the end-to-end journeys: keys as a terminal sends them, menu choices, the ESC wait.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pty_session.h"

namespace e2e {

// Keys as an xterm in normal cursor-key mode sends them.
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kCtrlEnter = "\n";  // CTRL+J, as a terminal without a keyboard protocol sends CTRL+ENTER

inline std::size_t occurrences(const std::string& hay, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

// The modes the program turns on are off again: the normal screen, the cursor shown, the cursor
// and keypad keys in their normal mode, no keyboard protocol left pushed.
inline void expect_modes_restored(PtySession& s) {
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_FALSE(s.application_cursor_keys());
  EXPECT_FALSE(s.application_keypad());
  EXPECT_EQ(s.kitty_depth(), 0);
}

// The start screen is up, drawn to the last byte.
inline bool at_start_screen(PtySession& s) {
  return s.wait_for_text(25, "(F1=HELP)") && s.wait_for_text(1, "R O T A L E T T E R I N O");
}

// A lone ESC: sent, then waited for until the program has taken it as a key of its own, past the
// delay in which it could still have begun a sequence.
inline bool press_esc(PtySession& s) {
  const std::size_t before = occurrences(s.log(), "key ESC");
  s.send("\x1b");
  return s.wait_until([&] { return occurrences(s.log(), "key ESC") > before; });
}

// A line prompt "? " on this row waits for typing, its cursor shown after it.
inline bool prompt_ready(PtySession& s, int row) {
  return s.wait_until([&] {
    return s.row(row) == "?" && s.cursor_visible() && s.cursor_row() == row && s.cursor_col() == 3 &&
           s.all_output_read();
  });
}

// The row of the highlighted menu entry (red on white, or on light grey where a terminal has eight
// colours; three blanks in front), or 0.
inline int highlighted_entry(const PtySession& s) {
  for (int r = 1; r <= 24; ++r) {
    const ShownCell c = s.cell(r, 4);
    if (c.fg == 4 && (c.bg == 15 || c.bg == 7) && s.row(r).starts_with("   ")) return r;
  }
  return 0;
}

// Moves the menu highlight down to the entry with this text and chooses it with ENTER.
inline bool choose(PtySession& s, std::string_view entry) {
  const std::string wanted = "   " + std::string(entry);
  int target = 0;
  if (!s.wait_until([&] {
        for (int r = 1; r <= 24 && target == 0; ++r) {
          if (s.row(r) == wanted) target = r;
        }
        return target != 0 && highlighted_entry(s) != 0 && s.all_output_read();
      })) {
    return false;
  }
  for (int moves = 0; highlighted_entry(s) != target; ++moves) {
    if (moves == 8) return false;
    const int from = highlighted_entry(s);
    s.send(kDown);
    if (!s.wait_until([&] { return highlighted_entry(s) != from && s.all_output_read(); })) return false;
  }
  s.send(kEnter);
  return true;
}

}  // namespace e2e
