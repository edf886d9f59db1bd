// The window drawn by its X server from two images of it that the server keeps, one for each phase
// of the text's blink: a cell that changes is sent once for both phases, and a blink is the
// server's own copy of the rows that blink, without a pixel sent.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "console/blink.h"
#include "console/screen.h"
#include "window/window_layout.h"
#include "window/window_painter.h"

namespace window {

class ServerImages;

class ServedWindow {
 public:
  ServedWindow(GridPainter& painter, std::unique_ptr<ServerImages> images);
  ~ServedWindow();
  ServedWindow(const ServedWindow&) = delete;
  ServedWindow& operator=(const ServedWindow&) = delete;

  struct Frame {
    bool sent = false;   // anything went to the server
    bool whole = false;  // the whole window copied from the images
    int cells = 0;       // cells painted in the phase shown
    int images = 0;      // images of pixels put on the server
  };
  // Brings the window, width x height pixels, up to date with the screen in the phase; lost when
  // its contents are gone (exposed). damage gets the window's rectangles drawn. Nothing when the
  // server refused: the window must then be drawn some other way.
  std::optional<Frame> present(const console::Screen& screen, console::BlinkClock::Phase phase, int width,
                               int height, bool lost, std::vector<PixelRect>& damage);
  // True when a cell blinks and shows something, so that the text's phase matters.
  bool blinking() const { return !blinking_.empty(); }

 private:
  struct Looks {
    GridPainter::Look on, off;  // the text shown, the text hidden
    friend bool operator==(const Looks&, const Looks&) = default;
  };
  // The cursor as drawn on the window, over the cell's image.
  struct CursorDrawn {
    PixelRect cell;
    PixelRect bar;
    int fg = 0;
    friend bool operator==(const CursorDrawn&, const CursorDrawn&) = default;
  };
  std::optional<CursorDrawn> cursor_of(const console::Screen& screen, bool cursor_on) const;
  void find_changes(const console::Screen& screen, bool all);
  // The cells of the runs as they look in the phase into its image: a cell that shows its glyph
  // painted and put, a blank one (its background's colour alone) filled by the server.
  void send(const console::Screen& screen, const std::vector<CellRun>& runs, bool text_on);

  GridPainter& painter_;
  std::unique_ptr<ServerImages> images_;
  bool filled_ = false;  // the images hold the cells as looks_ has them
  int width_ = 0;
  int height_ = 0;
  GridLayout layout_;
  std::array<Looks, console::kRows * console::kCols> looks_{};
  bool text_on_shown_ = true;
  std::optional<CursorDrawn> cursor_;
  std::vector<CellRun> changed_;           // cells whose look in either phase changed
  std::vector<CellRun> changed_blinking_;  // of those, the ones that blink
  std::vector<CellRun> changed_steady_;    // and the ones alike in both phases
  std::vector<CellRun> blinking_;          // every cell that blinks
  std::vector<PixelRect> blinking_rows_;   // on the window, each row from its first cell that blinks to its last
  std::vector<CellRun> glyph_runs_;        // send()'s runs of cells that show a glyph
  std::vector<std::pair<CellRun, int>> blank_runs_;  // and of blank cells, with their colour
};

}  // namespace window
