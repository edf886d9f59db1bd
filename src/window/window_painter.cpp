// The painter: changed cells into the grid texture, the grid and the cursor onto the window.
#include "window/window_painter.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "console/palette.h"

namespace window {

namespace {

void set_draw_color(SDL_Renderer* r, int number) {
  const console::Rgb c = console::vga_color(number);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
}

SDL_Rect to_sdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

GridPainter::~GridPainter() { release(); }

// Setting both pointers to null makes a second call harmless, and a null grid_ tells set_layout to
// build the textures again.
void GridPainter::release() {
  if (glyphs_ != nullptr) SDL_DestroyTexture(glyphs_);
  if (grid_ != nullptr) SDL_DestroyTexture(grid_);
  glyphs_ = nullptr;
  grid_ = nullptr;
}

// The layout is copied first because layout_ is cleared before set_layout, which then sees a
// change of cell size and a null grid_ and builds both textures at the same size as before.
void GridPainter::recreate() {
  const GridLayout layout = layout_;
  release();
  layout_ = {};
  set_layout(layout);
}

void GridPainter::set_layout(const GridLayout& layout) {
  const bool new_cells = layout.cell != layout_.cell || grid_ == nullptr;
  layout_ = layout;
  if (!new_cells) return;
  release();

  grid_layout_ = {painted_cell(font_.design(), layout.cell), 0, 0};
  GlyphSheet sheet = font_.render(grid_layout_.cell.height);
  if (!sheet.surface) throw std::runtime_error(std::string("cannot render the font: ") + SDL_GetError());
  glyphs_ = SDL_CreateTextureFromSurface(renderer_, sheet.surface.get());
  grid_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, grid_layout_.width(),
                            grid_layout_.height());
  if (glyphs_ == nullptr || grid_ == nullptr) {
    throw std::runtime_error(std::string("cannot make the window's textures: ") + SDL_GetError());
  }
  SDL_SetTextureBlendMode(glyphs_, SDL_BLENDMODE_BLEND);
  // The grid covers what it is copied onto: blending it (SDL's default for a texture with alpha)
  // would only cost time at every frame.
  SDL_SetTextureBlendMode(grid_, SDL_BLENDMODE_NONE);
  // A bitmap design is painted at a whole multiple, its pixels exact; an outline font's glyphs
  // are smoothed into their cells.
  SDL_SetTextureScaleMode(glyphs_,
                          whole_scale(font_.design(), grid_layout_.cell) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // A grid painted larger than the window's is shrunk onto it smoothly, so that a screen pixel
  // takes the colours of the painted pixels it covers.
  SDL_SetTextureScaleMode(grid_, grid_layout_.cell == layout.cell ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  slot_width_ = sheet.slot_width;
  slot_height_ = sheet.slot_height;
  blank_ = sheet.blank;
  painted_valid_ = false;
}

GridPainter::Look GridPainter::look_of(const console::Cell& cell, bool text_on) const {
  Look l{cell.ch, static_cast<std::uint8_t>(cell.fg & 15), static_cast<std::uint8_t>(cell.bg & 15), false};
  l.glyph = !blank_[cell.ch] && l.fg != l.bg && (text_on || !cell.blink);
  if (!l.glyph) l.ch = ' ', l.fg = l.bg;  // drawn alike whatever the hidden glyph was
  return l;
}

void GridPainter::bring(const PixelRect& r) {
  const CellSize cell = layout_.cell, painted = grid_layout_.cell;
  if (cell == painted) {
    const SDL_Rect from = to_sdl(r);
    const SDL_Rect to = to_sdl(on_window(r));
    SDL_RenderCopy(renderer_, grid_, &from, &to);
    return;
  }
  // Shrunk a cell at a time: a cell's edges fall on whole pixels of the window, so no pixel lies
  // across two cells, and a cell comes out alike whether it is brought alone, in a run or with the
  // whole grid.
  for (int y = r.y; y < r.y + r.h; y += cell.height) {
    for (int x = r.x; x < r.x + r.w; x += cell.width) {
      const SDL_Rect from{x / cell.width * painted.width, y / cell.height * painted.height, painted.width,
                          painted.height};
      const SDL_Rect to = to_sdl(on_window({x, y, cell.width, cell.height}));
      SDL_RenderCopy(renderer_, grid_, &from, &to);
    }
  }
}

int GridPainter::paint(const console::Screen& screen, bool text_on) {
  int painted = 0;
  int blinking = 0;
  bool target_set = false;
  painted_runs_.clear();
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell& cell = screen.at(row, col);
      if (cell.blink && !blank_[cell.ch] && (cell.fg & 15) != (cell.bg & 15)) ++blinking;
      const Look look = look_of(cell, text_on);
      Look& was = painted_[static_cast<std::size_t>((row - 1) * console::kCols + (col - 1))];
      if (painted_valid_ && look == was) continue;
      if (!target_set) {
        SDL_SetRenderTarget(renderer_, grid_);
        target_set = true;
      }
      paint_cell(row, col, look);
      was = look;
      ++painted;
      const PixelRect cell_rect = layout_.cell_rect(row, col);
      if (!painted_runs_.empty() && painted_runs_.back().y == cell_rect.y &&
          painted_runs_.back().x + painted_runs_.back().w == cell_rect.x) {
        painted_runs_.back().w += cell_rect.w;
      } else {
        painted_runs_.push_back(cell_rect);
      }
    }
  }
  painted_valid_ = true;
  blinking_cells_ = blinking;
  if (target_set) SDL_SetRenderTarget(renderer_, nullptr);
  return painted;
}

void GridPainter::paint_runs(const console::Screen& screen, const std::vector<CellRun>& runs, bool text_on) {
  if (runs.empty()) return;
  SDL_SetRenderTarget(renderer_, grid_);
  for (const CellRun& run : runs) {
    for (int col = run.first; col <= run.last; ++col) {
      const Look look = look_of(screen.at(run.row, col), text_on);
      paint_cell(run.row, col, look);
      painted_[static_cast<std::size_t>((run.row - 1) * console::kCols + (col - 1))] = look;
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  for (const CellRun& run : runs) bring(layout_.run_rect(run));
  SDL_RenderFlush(renderer_);
}

void GridPainter::paint_cell(int row, int col, const Look& look) {
  const SDL_Rect cell = to_sdl(grid_layout_.cell_rect(row, col));
  set_draw_color(renderer_, look.bg);
  SDL_RenderFillRect(renderer_, &cell);
  if (!look.glyph) return;
  const console::Rgb fg = console::vga_color(look.fg);
  SDL_SetTextureColorMod(glyphs_, fg.r, fg.g, fg.b);
  const SDL_Rect slot{(look.ch % 16) * slot_width_, (look.ch / 16) * slot_height_, slot_width_, slot_height_};
  SDL_RenderCopy(renderer_, glyphs_, &slot, &cell);
}

std::optional<PixelRect> GridPainter::cursor_cell(const console::Screen& screen, bool cursor_on) const {
  const console::Cursor& c = screen.cursor();
  if (!c.visible || !cursor_on) return std::nullopt;
  return on_window(
      layout_.cell_rect(std::clamp(c.row, 1, console::kRows), std::clamp(c.col, 1, console::kCols)));
}

void GridPainter::compose_damage(const console::Screen& screen, bool cursor_on, const PixelRect* was_cursor,
                                 std::vector<PixelRect>& damage) {
  SDL_SetRenderTarget(renderer_, nullptr);
  damage.clear();
  auto bring_shown = [&](PixelRect shown) {
    bring({shown.x - layout_.origin_x, shown.y - layout_.origin_y, shown.w, shown.h});
    damage.push_back(shown);
  };
  for (const PixelRect& r : painted_runs_) bring_shown(on_window(r));
  if (was_cursor != nullptr) bring_shown(*was_cursor);
  if (const auto cell = cursor_cell(screen, cursor_on)) {
    if (was_cursor == nullptr || !(*was_cursor == *cell)) bring_shown(*cell);
    draw_cursor(screen);
  }
}

void GridPainter::draw_cursor(const console::Screen& screen) {
  const console::Cursor& c = screen.cursor();
  // Column 81 is where the cursor waits after column 80 was written: it shows on column 80.
  const int row = std::clamp(c.row, 1, console::kRows);
  const int col = std::clamp(c.col, 1, console::kCols);
  const PixelRect r = on_window(layout_.cursor_rect(row, col, c.shape));
  // The VGA draws the cursor in the foreground colour of the cell under it.
  set_draw_color(renderer_, screen.at(row, col).fg & 15);
  const SDL_Rect rect = to_sdl(r);
  SDL_RenderFillRect(renderer_, &rect);
}

void GridPainter::compose(const console::Screen& screen, bool cursor_on) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  bring({0, 0, layout_.width(), layout_.height()});
  const console::Cursor& c = screen.cursor();
  if (!c.visible || !cursor_on) return;
  draw_cursor(screen);
}

}  // namespace window
