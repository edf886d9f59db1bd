// The icon: four tiles in the VGA colours, each a letter of ROTA, drawn pixel by pixel.
#include "window/window_icon.h"

#include <array>
#include <string_view>

#include "console/palette.h"

namespace window {

namespace {

constexpr int kGrid = 32;
constexpr int kTile = 15;
constexpr int kLetterWidth = 7;

// The letters in the square, bold style of the text-mode fonts: two-pixel stems.
using Letter = std::array<std::string_view, 9>;
constexpr Letter kR = {"######.", "##...##", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##", "##...##"};
constexpr Letter kO = {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."};
constexpr Letter kT = {"#######", "#######", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "..###.."};
constexpr Letter kA = {"..###..", ".##.##.", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##"};

struct Tile {
  int x, y;
  const Letter& letter;
  int fg, bg;
};
// The workbench's own pairs: yellow on red, white on green, white on brown, yellow on cyan.
constexpr Tile kTiles[] = {{1, 1, kR, 14, 4}, {16, 1, kO, 15, 2}, {1, 16, kT, 15, 6}, {16, 16, kA, 14, 3}};

std::uint32_t argb(int color) {
  const console::Rgb c = console::vga_color(color);
  return 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

}  // namespace

IconImage icon_image(int scale) {
  std::array<std::uint32_t, kGrid * kGrid> design{};  // transparent where nothing is drawn
  auto put = [&](int x, int y, std::uint32_t c) { design[static_cast<std::size_t>(y * kGrid + x)] = c; };
  for (const Tile& t : kTiles) {
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        // Rounded corners: the corner pixel of each tile is left out.
        const bool corner = (x == 0 || x == kTile - 1) && (y == 0 || y == kTile - 1);
        if (!corner) put(t.x + x, t.y + y, argb(t.bg));
      }
    }
    const int left = t.x + (kTile - kLetterWidth) / 2;
    const int top = t.y + (kTile - static_cast<int>(t.letter.size())) / 2;
    for (std::size_t row = 0; row < t.letter.size(); ++row) {
      for (int x = 0; x < kLetterWidth; ++x) {
        if (t.letter[row][static_cast<std::size_t>(x)] == '#') put(left + x, top + static_cast<int>(row), argb(t.fg));
      }
    }
  }
  IconImage image{kGrid * scale, {}};
  image.pixels.resize(static_cast<std::size_t>(image.size * image.size));
  for (int y = 0; y < image.size; ++y) {
    for (int x = 0; x < image.size; ++x) {
      image.pixels[static_cast<std::size_t>(y * image.size + x)] = design[static_cast<std::size_t>((y / scale) * kGrid + x / scale)];
    }
  }
  return image;
}

}  // namespace window
