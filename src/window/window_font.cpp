// The window's font: looked for, checked for every code page 437 glyph, its design found, its glyphs rendered.
#include "window/window_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "console/cp437.h"

namespace window {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfacePtr owned(SDL_Surface* s) { return SurfacePtr(s, SDL_FreeSurface); }

constexpr SDL_Color kWhite{255, 255, 255, 255};

bool blank_code_point(char32_t c) { return c == U' ' || c == U'\u00A0'; }

int advance_of(TTF_Font* font, char32_t c) {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  return advance;
}

// True when every pixel of the glyph is fully drawn or not at all: the outline follows the pixel grid.
bool on_pixel_grid(TTF_Font* font, char32_t c) {
  SurfacePtr glyph = owned(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), kWhite));
  if (!glyph) return false;
  SurfacePtr argb = owned(SDL_ConvertSurfaceFormat(glyph.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return false;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 alpha = row[x] >> 24;
      if (alpha != 0 && alpha != 255) return false;
    }
  }
  return true;
}

// The smallest size at which curved and diagonal glyphs fall on whole pixels: the size a bitmap
// design was drawn at. An outline font has none.
std::optional<int> design_size(TTF_Font* font) {
  for (int size = 6; size <= 48; ++size) {
    if (TTF_SetFontSize(font, size) != 0) continue;
    bool all = true;
    for (char32_t c : {U'g', U'@', U'&', U'S', U'\u2592'}) {
      if (!on_pixel_grid(font, c)) {
        all = false;
        break;
      }
    }
    if (all) return size;
  }
  return std::nullopt;
}

bool readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// The font file opened by us and checked to be a regular file before SDL_ttf reads it: a FIFO
// or a device would hold the open, or the reads, for ever.
TTF_Font* open_font_file(const std::string& path, std::string& why_not) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    why_not = path + ": no such file, or not readable";
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    why_not = path + ": not a regular file";
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    why_not = path + ": cannot be read";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
  if (rw == nullptr) {
    std::fclose(file);
    why_not = path + ": " + SDL_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFontRW(rw, 1, 16);  // closes rw, and so the file, when it fails or is closed
  if (font == nullptr) why_not = path + ": " + TTF_GetError();
  return font;
}

}  // namespace

FontSearchEnv FontSearchEnv::from_environment() {
  return {std::getenv("ROTALETTERINO_FONT"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
          std::getenv("XDG_DATA_DIRS")};
}

std::vector<std::string> font_candidates(const FontSearchEnv& env) {
  auto set = [](const char* s) { return s != nullptr && *s != '\0'; };
  std::vector<std::string> out;
  if (set(env.named)) out.emplace_back(env.named);

  std::vector<std::string> dirs;
  if (set(env.xdg_data_home)) dirs.emplace_back(env.xdg_data_home);
  else if (set(env.home)) dirs.push_back(std::string(env.home) + "/.local/share");
  const std::string system = set(env.xdg_data_dirs) ? env.xdg_data_dirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= system.size();) {
    const std::size_t end = std::min(system.find(':', start), system.size());
    if (end > start) dirs.push_back(system.substr(start, end - start));
    start = end + 1;
  }
  // Debian's packages: fonts-pc, fonts-dejavu-core, fonts-unifont (OpenType since bookworm).
  for (const char* file : {"pc/Px_IBM_VGA9.ttf", "truetype/dejavu/DejaVuSansMono.ttf",
                           "opentype/unifont/unifont.otf", "truetype/unifont/unifont.ttf"}) {
    for (const std::string& dir : dirs) out.push_back(dir + "/fonts/" + file);
  }
  return out;
}

std::unique_ptr<WindowFont> WindowFont::open(const std::string& path, std::string& why_not) {
  TTF_Font* font = open_font_file(path, why_not);
  if (font == nullptr) return nullptr;
  std::unique_ptr<WindowFont> f(new WindowFont(font, path));

  int missing = 0;
  char32_t first_missing = 0;
  for (char32_t c : console::kCp437ToUnicode) {
    if (blank_code_point(c) || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) continue;
    if (missing++ == 0) first_missing = c;
  }
  if (missing > 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(first_missing));
    why_not = path + ": lacks " + std::to_string(missing) + " of the code page 437 characters (" + hex + " among them)";
    return nullptr;
  }
  if (advance_of(font, U'i') != advance_of(font, U'M') || advance_of(font, U'\u2588') != advance_of(font, U'M')) {
    why_not = path + ": not a fixed-width font";
    return nullptr;
  }

  if (const auto size = design_size(font)) {
    TTF_SetFontSize(font, *size);
    f->design_ = {advance_of(font, U'M'), TTF_FontHeight(font), true};
  } else {
    TTF_SetFontSize(font, 64);  // large, so that the proportions are exact enough
    f->design_ = {advance_of(font, U'M'), TTF_FontHeight(font), false};
  }
  if (f->design_.width <= 0 || f->design_.height <= 0) {
    why_not = path + ": no usable glyph size";
    return nullptr;
  }
  return f;
}

std::unique_ptr<WindowFont> WindowFont::find(const std::vector<std::string>& candidates, std::string& why_not) {
  why_not.clear();
  for (const std::string& path : candidates) {
    std::string reason;
    if (auto f = open(path, reason)) return f;
    // Most of the places looked at are simply empty on any one machine: only a font that is there
    // and cannot serve is worth a word.
    if (readable(path)) why_not += reason + "\n";
  }
  return nullptr;
}

WindowFont::~WindowFont() { TTF_CloseFont(font_); }

int WindowFont::size_for(int cell_height) {
  if (design_.bitmap) return design_.height;
  int size = std::max(1, cell_height);
  while (size > 1) {
    TTF_SetFontSize(font_, size);
    if (TTF_FontHeight(font_) <= cell_height) break;
    --size;
  }
  return size;
}

GlyphSheet WindowFont::render(int cell_height) {
  GlyphSheet sheet;
  TTF_SetFontSize(font_, size_for(cell_height));
  sheet.slot_width = advance_of(font_, U'M');
  sheet.slot_height = design_.bitmap ? design_.height : std::min(TTF_FontHeight(font_), std::max(1, cell_height));
  sheet.surface = owned(
      SDL_CreateRGBSurfaceWithFormat(0, 16 * sheet.slot_width, 16 * sheet.slot_height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!sheet.surface) return sheet;
  SDL_FillRect(sheet.surface.get(), nullptr, 0);
  for (int b = 0; b < 256; ++b) {
    sheet.blank[static_cast<std::size_t>(b)] = true;
    const char32_t c = console::kCp437ToUnicode[static_cast<std::size_t>(b)];
    if (blank_code_point(c)) continue;
    SurfacePtr glyph = owned(TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), kWhite));
    if (!glyph) continue;
    SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_NONE);
    // Whatever a glyph draws past its cell (a few outline glyphs reach below the line) is cut off.
    SDL_Rect from{0, 0, std::min(glyph->w, sheet.slot_width), std::min(glyph->h, sheet.slot_height)};
    SDL_Rect to{(b % 16) * sheet.slot_width, (b / 16) * sheet.slot_height, from.w, from.h};
    SDL_BlitSurface(glyph.get(), &from, sheet.surface.get(), &to);
    const SDL_Surface* s = sheet.surface.get();
    for (int y = to.y; y < to.y + to.h && sheet.blank[static_cast<std::size_t>(b)]; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = to.x; x < to.x + to.w; ++x) {
        if ((row[x] >> 24) != 0) {
          sheet.blank[static_cast<std::size_t>(b)] = false;
          break;
        }
      }
    }
  }
  return sheet;
}

}  // namespace window
