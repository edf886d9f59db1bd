// The painter: the cell model drawn into a texture of the whole grid, only the cells whose look
// changed, then the grid and the cursor composed on the window. A bitmap font between whole
// factors is painted at the next one up and shrunk onto the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "window/window_font.h"
#include "window/window_layout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace window {

class GridPainter {
 public:
  GridPainter(SDL_Renderer* renderer, WindowFont& font) : renderer_(renderer), font_(font) {}
  ~GridPainter();
  GridPainter(const GridPainter&) = delete;
  GridPainter& operator=(const GridPainter&) = delete;

  // Takes a new layout; a new cell size renders the glyphs afresh and repaints every cell.
  // Throws std::runtime_error when the renderer cannot make the textures.
  void set_layout(const GridLayout& layout);
  const GridLayout& layout() const { return layout_; }

  // Paints the cells whose look changed since the last paint, blinking text shown or not;
  // returns how many it painted.
  int paint(const console::Screen& screen, bool text_on);
  // True when a cell painted last time blinks and shows something, so that its phase matters.
  bool blinking() const { return blinking_cells_ > 0; }

  // The frame on the renderer's window: black around the grid, the grid, the cursor when shown.
  void compose(const console::Screen& screen, bool cursor_on);
  // Only the cells painted last, and the cursor's cell where it was (was_cursor, when shown) and
  // where it shows now, brought to the window; damage is set to those rectangles in the window's
  // pixels.
  void compose_damage(const console::Screen& screen, bool cursor_on, const PixelRect* was_cursor,
                      std::vector<PixelRect>& damage);
  // The cursor's cell on the window, when the cursor shows.
  std::optional<PixelRect> cursor_cell(const console::Screen& screen, bool cursor_on) const;

  // The textures' contents are gone (the renderer lost them): every cell is painted again.
  void invalidate() { painted_valid_ = false; }
  // The renderer itself was remade: the textures too.
  void recreate();

  // How a cell looks on screen: what decides whether it must be painted again.
  struct Look {
    std::uint8_t ch = 0;
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    bool glyph = false;  // the glyph drawn (not blank, not blinked off, not in its background colour)
    friend bool operator==(const Look&, const Look&) = default;
  };
  Look look_of(const console::Cell& cell, bool text_on) const;

  // Paints every cell of the runs as it looks in the phase, whatever was painted there before,
  // and brings the runs to the window.
  void paint_runs(const console::Screen& screen, const std::vector<CellRun>& runs, bool text_on);
  // A rectangle of the grid's pixels where it shows on the window.
  PixelRect on_window(PixelRect r) const {
    r.x += layout_.origin_x;
    r.y += layout_.origin_y;
    return r;
  }

 private:
  void paint_cell(int row, int col, const Look& look);
  // Whole cells of the painted grid onto the window: r in the window grid's own pixels.
  void bring(const PixelRect& r);
  void draw_cursor(const console::Screen& screen);
  void release();

  SDL_Renderer* renderer_;
  WindowFont& font_;
  GridLayout layout_;
  GridLayout grid_layout_;  // the grid as painted: the layout's cells, or larger (painted_cell)
  SDL_Texture* glyphs_ = nullptr;
  SDL_Texture* grid_ = nullptr;
  int slot_width_ = 0;
  int slot_height_ = 0;
  std::array<bool, 256> blank_{};
  std::array<Look, console::kRows * console::kCols> painted_{};
  bool painted_valid_ = false;
  int blinking_cells_ = 0;
  std::vector<PixelRect> painted_runs_;  // the runs of cells painted last, in the grid's pixels
};

}  // namespace window
