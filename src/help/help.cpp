// A help page shown: a white page, its rows piece by piece, the blinking footer, one key.
#include "help/help.h"

#include <string>

namespace help {

namespace {

console::Colors colors_of(Ink ink) {
  switch (ink) {
    case Ink::Title:
      return console::colors::kHelpTitle;
    case Ink::Highlight:
      return console::colors::kHelpHighlight;
    case Ink::Body:
      break;
  }
  return console::colors::kHelpBody;
}

}  // namespace

std::vector<PlacedRow> placed_rows(const Page& page) {
  std::vector<PlacedRow> out;
  for (const Block& block : page.blocks) {
    for (const Row& r : block.rows) {
      std::size_t used = 0;
      while (used < r.pieces.size() && !r.pieces[used].text.empty()) ++used;
      out.push_back({r.row + block.shift, std::span<const Piece>(r.pieces.data(), used)});
    }
  }
  return out;
}

void show_help(console::Console& con, HelpPage page) {
  console::Screen& s = con.screen();
  s.color(console::colors::kHelpBody);
  s.clear_screen();
  {
    const Page& p = help_page(page);
    // Printed as a run of lines from row 1, empty rows as bare line ends, the way the page
    // was laid out; a line end after row 24 would scroll the title away.
    const std::vector<PlacedRow> rows = placed_rows(p);
    int at = 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (; at < rows[i].row; ++at) s.newline();
      for (const Piece& piece : rows[i].pieces) {
        s.color(colors_of(piece.ink));
        s.print(piece.text);
      }
      const bool last = i + 1 == rows.size();
      if (!(last && p.ends_without_line_end)) {
        s.newline();
        ++at;
      }
    }
  }
  s.show_cursor(false);
  s.locate(console::kRows, 2);
  s.color(console::colors::kHelpFooter);
  s.print(std::string(18, ' ') + "Premi un tasto per tornare al programma !" + std::string(19, ' '));
  con.wait_key();
  s.color(console::colors::kText);
}

}  // namespace help
