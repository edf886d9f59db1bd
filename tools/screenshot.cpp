// Renders a screen of the program, reached by scripted keys, as an SVG picture in its own colours.
// Usage: screenshot > doc/workbench.svg   (the keys below lead to the workbench)
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/scripted_console.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/random.h"
#include "words/dictionary.h"

namespace {

// The sixteen colours of the program, as the PC's text mode showed them.
constexpr const char* kPalette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                      "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                      "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
// Pixels per character cell. 80 columns by 25 rows give a picture of 720 by 450.
constexpr int kCellW = 9;
constexpr int kCellH = 18;

// Works byte by byte, which is sound for UTF-8 because the bytes of a multi-byte character are all
// 0x80 or above and pass through the default branch unchanged. Quotes are left alone, so the
// result fits element content but not an attribute value. Spaces become no-break spaces so that a
// viewer can't collapse them and shift the letters.
std::string escape(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case ' ': out += "&#160;"; break;
      default: out += c;
    }
  }
  return out;
}

// SVG paints later elements over earlier ones, so each row writes its backgrounds before its text,
// and the cursor comes last. Screen rows and columns count from 1, pixels from 0, hence the "- 1"
// in the coordinates.
std::string svg(const console::Screen& s) {
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(80 * kCellW) + "\" height=\"" +
         std::to_string(25 * kCellH) + "\" font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"15\">\n";
  for (int r = 1; r <= console::kRows; ++r) {
    // Backgrounds, one rectangle per run of equal colour.
    for (int c = 1; c <= console::kCols;) {
      // The last column of the run, inclusive. A run over columns 3 to 7 gives x = 18 and width =
      // 45.
      int end = c;
      while (end + 1 <= console::kCols && s.at(r, end + 1).bg == s.at(r, c).bg) ++end;
      out += "<rect x=\"" + std::to_string((c - 1) * kCellW) + "\" y=\"" + std::to_string((r - 1) * kCellH) +
             "\" width=\"" + std::to_string((end - c + 1) * kCellW) + "\" height=\"" + std::to_string(kCellH) +
             "\" fill=\"" + kPalette[s.at(r, c).bg] + "\"/>\n";
      c = end + 1;
    }
    // Text, one piece per run of equal foreground and blink.
    for (int c = 1; c <= console::kCols;) {
      const console::Cell& first = s.at(r, c);
      int end = c;
      // Still one code page 437 byte per cell here; the conversion to UTF-8 waits until the run is
      // complete.
      std::string text(1, static_cast<char>(first.ch));
      while (end + 1 <= console::kCols && s.at(r, end + 1).fg == first.fg && s.at(r, end + 1).blink == first.blink) {
        ++end;
        text += static_cast<char>(s.at(r, end).ch);
      }
      // A run of spaces shows nothing beyond the background already drawn.
      if (text.find_first_not_of(' ') != std::string::npos) {
        // y is the text baseline, 4 pixels above the cell's bottom edge: 14 for row 1. textLength
        // stretches the run to its exact cell width, so columns line up whichever font the viewer
        // picks.
        out += "<text x=\"" + std::to_string((c - 1) * kCellW) + "\" y=\"" + std::to_string(r * kCellH - 4) +
               "\" fill=\"" + kPalette[first.fg] + "\" textLength=\"" + std::to_string((end - c + 1) * kCellW) +
               "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + escape(console::cp437_to_utf8(text));
        // The animation must sit inside the text element to act on it, so it goes before the
        // closing tag.
        if (first.blink) {
          out += "<animate attributeName=\"opacity\" values=\"1;0\" dur=\"1s\" calcMode=\"discrete\" "
                 "repeatCount=\"indefinite\"/>";
        }
        out += "</text>\n";
      }
      c = end + 1;
    }
  }
  const console::Cursor& cur = s.cursor();
  if (cur.visible && cur.col <= console::kCols) {
    // A cursor of another shape fills the lower half of its cell: on row 2, y = 36 - 9 = 27.
    const int h = cur.shape == console::CursorShape::Block ? kCellH : kCellH / 2;
    out += "<rect x=\"" + std::to_string((cur.col - 1) * kCellW) + "\" y=\"" +
           std::to_string(cur.row * kCellH - h) + "\" width=\"" + std::to_string(kCellW) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"#aaaaaa\" opacity=\"0.8\"/>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace

int main() {
  using namespace console;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rotaletterino-screenshot";
  std::filesystem::create_directories(dir);
  session::Session session;
  ScriptedConsole con;
  platform::Folder folder(dir.string());
  platform::FixedClock clock(9, 30, 5);
  platform::SplitMixRandom random;
  words::Dictionary dictionary = words::dictionary_of("");
  session::Program p{session, con, folder, clock, random, dictionary};

  // New phrase, then the workbench: a few letters, a word gap, the phrase shown, the residue sorted.
  con.add_key(console::KeyName::Enter);
  con.type("Ciao, mondo crudele");
  con.add_key(console::KeyName::Enter);
  con.add_key(console::KeyName::Enter);
  con.type("credo");
  con.add_key(console::Key::of_byte(' '));
  con.type("un");
  con.add_key(console::KeyName::PageUp);
  con.add_key(console::KeyName::Up);
  // All keys are queued beforehand, and the run ends once they are used up, leaving the last
  // screen in the console for svg to read.
  app::run_program(p, session::step::Startup{});
  std::fputs(svg(con.screen()).c_str(), stdout);
  std::filesystem::remove_all(dir);
  return 0;
}
