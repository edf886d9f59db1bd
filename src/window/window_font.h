// The window's font: where it is looked for, whether it has every code page 437 glyph, the cell it
// was designed for, and its 256 glyphs rendered for a cell height.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/window_layout.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace window {

// Where the environment says to look (any may be null or empty).
struct FontSearchEnv {
  const char* named = nullptr;          // ROTALETTERINO_FONT
  const char* xdg_data_home = nullptr;  // XDG_DATA_HOME
  const char* home = nullptr;           // HOME
  const char* xdg_data_dirs = nullptr;  // XDG_DATA_DIRS
  static FontSearchEnv from_environment();
};

// The font files to try, in order: the one named by ROTALETTERINO_FONT; then, in every data folder
// (the user's, then the system's), the VGA font of fonts-pc, DejaVu Sans Mono, and unifont.
std::vector<std::string> font_candidates(const FontSearchEnv& env);

// The 256 glyphs, white on transparent, in 16 rows of 16 slots of slot_width x slot_height.
struct GlyphSheet {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, nullptr};
  int slot_width = 0;
  int slot_height = 0;
  std::array<bool, 256> blank{};  // no pixel drawn: nothing to copy for this byte
};

class WindowFont {
 public:
  // Opens a font file and checks it; nothing, with the reason in why_not, when it cannot serve.
  static std::unique_ptr<WindowFont> open(const std::string& path, std::string& why_not);
  // The first usable candidate; nothing, with every reason in why_not, when none is.
  static std::unique_ptr<WindowFont> find(const std::vector<std::string>& candidates, std::string& why_not);

  ~WindowFont();
  WindowFont(const WindowFont&) = delete;
  WindowFont& operator=(const WindowFont&) = delete;

  const std::string& path() const { return path_; }
  const FontDesign& design() const { return design_; }

  // The glyphs for cells of this height: a bitmap design at its own size (the copy to the cell
  // scales it), an outline font at the largest size whose line fits the cell.
  GlyphSheet render(int cell_height);

 private:
  WindowFont(TTF_Font* font, std::string path) : font_(font), path_(std::move(path)) {}
  int size_for(int cell_height);

  TTF_Font* font_;
  std::string path_;
  FontDesign design_;
};

}  // namespace window
