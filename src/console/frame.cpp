// The frame routines shared by every screen.
#include "console/frame.h"

#include "console/keys.h"

namespace console {

namespace {
void title_bar(Console& con, const FrameState& st) {
  Screen& s = con.screen();
  s.color(15, 0);
  s.locate(kRows, 1);
  s.show_cursor(false);
  s.print(BLANK_ROWS[static_cast<std::size_t>(st.CLEAR_WIDTH)]);
  s.locate(kRows, 43);
  s.color(17, 15);
  s.print(F1_HINT);
  s.color(15, 0);
}
}  // namespace

void CSC(Console& con, FrameState& st, int mode) {
  Screen& s = con.screen();
  switch (mode) {
    case 1:
      s.clear_screen();
      title_bar(con, st);
      s.clear_text_area();
      break;
    case 2:
      title_bar(con, st);
      break;
    case 3:
      HEA(con, st, kRows, INVALID_KEY_MESSAGE);
      break;
    default:
      break;
  }
}

void CLE(Console& con, FrameState& /*st*/, int first, int count, int width) {
  Screen& s = con.screen();
  s.color(15, 0);
  for (int row = first; row < first + count; ++row) {
    s.locate(row, 1);
    s.show_cursor(false);
    s.print(BLANK_ROWS[static_cast<std::size_t>(width)]);
  }
}

void HEA(Console& con, FrameState& st, int row, std::string_view message) {
  CLE(con, st, row, 1, st.CLEAR_WIDTH);
  Screen& s = con.screen();
  s.locate(row, 1);
  s.show_cursor(false);
  s.color(26, 4);
  s.print(message);
  s.color(15, 0);
  s.print(BLANK);
  con.beep();
}

void KEY_WAIT(Console& con, FrameState& st) {
  st.LAST_KEY = con.wait_key();
  st.F1_PRESSED = (st.LAST_KEY == KeyName::F1) ? 1 : 0;
  if (st.BOTTOM_LINE_DIRTY) {
    st.BOTTOM_LINE_DIRTY = 0;
    CSC(con, st, 2);
  }
}

}  // namespace console
