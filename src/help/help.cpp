// The help routine: a white page, its rows piece by piece, the blinking footer, one key.
#include "help/help.h"

namespace help {

namespace {
int colour_of(Ink ink) {
  switch (ink) {
    case Ink::T: return 1;
    case Ink::H: return 4;
    case Ink::B: break;
  }
  return 0;
}
}  // namespace

void HELP(console::Console& con, int page) {
  console::Screen& s = con.screen();
  s.color(0, 15);
  s.clear_screen();
  if (const Page* p = help_page(page)) {
    int row = 1;
    for (std::size_t i = 0; i < p->rows.size(); ++i) {
      const Row& r = p->rows[i];
      while (row < r.row) {
        s.newline();
        ++row;
      }
      for (const Piece& piece : r.pieces) {
        s.color(colour_of(piece.ink), 15);
        s.print(piece.text);
      }
      const bool last = (i + 1 == p->rows.size());
      if (!(last && p->ends_without_line_end)) {
        s.newline();
        ++row;
      }
    }
  }
  s.show_cursor(false);
  s.locate(console::kRows, 2);
  s.color(20, 11);
  s.print(std::string(18, ' ') + "Premi un tasto per tornare al programma !" + std::string(19, ' '));
  con.wait_key();
  s.color(15, 0);
}

}  // namespace help
