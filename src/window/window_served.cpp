// The window from the server's two images: cells sent once, blinks copied by the server.
#include "window/window_served.h"

#include <algorithm>

#include "console/palette.h"
#include "window/window_x11.h"

namespace window {

namespace {

// col added to the runs, at the end of the last when it follows it on the row.
void extend(std::vector<CellRun>& runs, int row, int col) {
  // Cells have to arrive left to right within a row for this to join them: columns 3, 4, 5 of row
  // 2 become {2, 3, 5}, and column 7 then starts {2, 7, 7}. A run stays within one row.
  if (!runs.empty() && runs.back().row == row && runs.back().last == col - 1) {
    runs.back().last = col;
  } else {
    runs.push_back({row, col, col});
  }
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
  // Strict comparisons: rectangles that only share an edge do not overlap. With x 0, w 8 against x
  // 8, the test 8 < 8 fails.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

ServedWindow::ServedWindow(GridPainter& painter, std::unique_ptr<ServerImages> images)
    : painter_(painter), images_(std::move(images)) {}

// Defined here, where ServerImages is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
ServedWindow::~ServedWindow() = default;

// Rebuilds the run lists from the screen and stores the new looks at once, before anything is
// sent. If the sending then fails, looks_ is ahead of the images, and the next call must pass all.
void ServedWindow::find_changes(const console::Screen& screen, bool all) {
  changed_.clear();
  changed_blinking_.clear();
  changed_steady_.clear();
  blinking_.clear();
  blinking_rows_.clear();
  for (int row = 1; row <= console::kRows; ++row) {
    // Columns start at 1, so a first of 0 means that no cell of the row blinks.
    int first = 0, last = 0;
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& cell = screen.at(row, col);
      // Both phases are compared, so a blinking cell whose glyph changes while hidden is still
      // noticed. A blinking cell with nothing to show looks the same in both and counts as steady.
      const Looks now{painter_.look_of(cell, true), painter_.look_of(cell, false)};
      const bool blinks = !(now.on == now.off);
      if (blinks) {
        extend(blinking_, row, col);
        if (first == 0) first = col;
        last = col;
      }
      Looks& was = looks_[static_cast<std::size_t>((row - 1) * console::kCols + (col - 1))];
      // Skipped only after the blinking lists were extended: they hold unchanged cells too, since
      // a blink has to copy those as well.
      if (!all && now == was) continue;
      was = now;
      extend(changed_, row, col);
      extend(blinks ? changed_blinking_ : changed_steady_, row, col);
    }
    // The cells between two that blink are alike in both images: copied with them, a row costs
    // the server one request.
    if (first != 0) blinking_rows_.push_back(painter_.on_window(layout_.run_rect({row, first, last})));
  }
}

std::optional<ServedWindow::CursorDrawn> ServedWindow::cursor_of(const console::Screen& screen,
                                                                 bool cursor_on) const {
  const console::Cursor& c = screen.cursor();
  if (!c.visible || !cursor_on) return std::nullopt;
  // Column 81 is where the cursor waits after column 80 was written: it shows on column 80.
  const int row = std::clamp(c.row, 1, console::kRows);
  const int col = std::clamp(c.col, 1, console::kCols);
  // The colour is kept with the rectangles so that a new foreground under a still cursor makes the
  // two unequal and the bar is drawn again.
  return CursorDrawn{painter_.on_window(layout_.cell_rect(row, col)),
                     painter_.on_window(layout_.cursor_rect(row, col, c.shape)), screen.at(row, col).fg & 15};
}

void ServedWindow::send(const console::Screen& screen, const std::vector<CellRun>& runs, bool text_on) {
  glyph_runs_.clear();
  blank_runs_.clear();
  for (const CellRun& run : runs) {
    for (int col = run.first; col <= run.last; ++col) {
      const GridPainter::Look look = painter_.look_of(screen.at(run.row, col), text_on);
      if (look.glyph) {
        extend(glyph_runs_, run.row, col);
      } else if (!blank_runs_.empty() && blank_runs_.back().second == look.bg &&
                 blank_runs_.back().first.row == run.row && blank_runs_.back().first.last == col - 1) {
        blank_runs_.back().first.last = col;
      } else {
        blank_runs_.push_back({{run.row, col, col}, look.bg});
      }
    }
  }
  // put() reads the pixels from the window's surface, so the runs are painted there first. Blank
  // cells skip both steps and cost a fill for each run of one colour.
  painter_.paint_runs(screen, glyph_runs_, text_on);
  for (const CellRun& run : glyph_runs_) images_->put(text_on, painter_.on_window(layout_.run_rect(run)));
  for (const auto& [run, bg] : blank_runs_) {
    images_->fill_image(text_on, painter_.on_window(layout_.run_rect(run)), console::vga_color(bg));
  }
}

std::optional<ServedWindow::Frame> ServedWindow::present(const console::Screen& screen,
                                                         console::BlinkClock::Phase phase, int width,
                                                         int height, bool lost,
                                                         std::vector<PixelRect>& damage) {
  Frame frame;
  const bool text_on = phase.text_on;
  const bool fresh = !filled_ || width != width_ || height != height_ || !(painter_.layout() == layout_);
  if (fresh) {
    // Cleared before make(), so that after a refusal the next call starts afresh instead of
    // relying on images that may not exist.
    filled_ = false;
    if (!images_->make(width, height)) return std::nullopt;
    width_ = width;
    height_ = height;
    // Set before find_changes() and cursor_of(), which place their rectangles by it.
    layout_ = painter_.layout();
  }
  find_changes(screen, fresh);
  const bool blink = text_on != text_on_shown_ && !blinking_.empty();
  const std::optional<CursorDrawn> cursor = cursor_of(screen, phase.cursor_on);
  if (!fresh && !lost && !blink && changed_.empty() && cursor == cursor_) return frame;

  const long long put_before = images_->images_put();
  const PixelRect whole{0, 0, width, height};
  damage.clear();
  // The phase shown: sent once, and copied into the other image where it looks alike.
  if (fresh) {
    // The black around the grid, in bands above, below and either side of it.
    const PixelRect grid = painter_.on_window({0, 0, layout_.width(), layout_.height()});
    const int right = grid.x + grid.w, bottom = grid.y + grid.h;
    // A 640x400 grid at 10,10 in a 660x420 window gives bands of 660x10 above and below and 10x400
    // on either side. A band of no width or height is dropped when clipped.
    const PixelRect bands[] = {{0, 0, width, grid.y},
                               {0, bottom, width, height - bottom},
                               {0, grid.y, grid.x, grid.h},
                               {right, grid.y, width - right, grid.h}};
    for (const PixelRect& band : bands) images_->fill_image(text_on, band, {0, 0, 0});
  }
  send(screen, changed_, text_on);
  if (fresh) {
    // The black bands travel with this copy, which is why they are filled in one image only. The
    // blinking cells it carries in the wrong phase are overwritten by the next send().
    images_->copy_across(text_on, whole);
  } else {
    for (const CellRun& run : changed_steady_) {
      images_->copy_across(text_on, painter_.on_window(layout_.run_rect(run)));
    }
  }
  // The other phase: only the cells that blink differ there.
  send(screen, fresh ? blinking_ : changed_blinking_, !text_on);

  if (fresh || lost) {
    images_->show(text_on, whole);
    damage.push_back(whole);
    frame.whole = true;
  } else {
    for (const CellRun& run : changed_) damage.push_back(painter_.on_window(layout_.run_rect(run)));
    if (blink) damage.insert(damage.end(), blinking_rows_.begin(), blinking_rows_.end());
    // Until here damage holds only rectangles to copy from the image; the cursor's are appended
    // later, so this loop cannot wipe out its bar.
    for (const PixelRect& r : damage) images_->show(text_on, r);
  }
  text_on_shown_ = text_on;

  // The cursor is drawn over the image on the window, and taken away by the cell's image.
  const auto drawn_over = [&](const PixelRect& r, bool all_of_it) {
    // One rectangle alone must contain r; two that cover it together do not count, which costs at
    // most an extra copy.
    return std::any_of(damage.begin(), damage.end(),
                       [&](const PixelRect& d) { return all_of_it ? contains(d, r) : overlap(d, r); });
  };
  if (cursor_ && cursor != cursor_ && !drawn_over(cursor_->cell, true)) {
    images_->show(text_on, cursor_->cell);
    damage.push_back(cursor_->cell);
  }
  // An unmoved cursor is drawn again too when a copy above touched its bar, since the images never
  // hold the cursor.
  if (cursor && (cursor != cursor_ || drawn_over(cursor->bar, false))) {
    images_->fill(cursor->bar, console::vga_color(cursor->fg));
    damage.push_back(cursor->bar);
  }
  cursor_ = cursor;

  // The server answers late, so a refusal may belong to an earlier frame. It stays set until
  // make() clears it, and the next call then rebuilds everything.
  if (!images_->flush()) {
    filled_ = false;
    return std::nullopt;
  }
  filled_ = true;
  frame.sent = true;
  // Both ends are included: a run from 3 to 5 counts 3 cells.
  for (const CellRun& run : changed_) frame.cells += run.last - run.first + 1;
  frame.images = static_cast<int>(images_->images_put() - put_before);
  return frame;
}

}  // namespace window
