// The program's icon, drawn here in the program's own colours: four letter tiles spelling ROTA.
#pragma once

#include <cstdint>
#include <vector>

namespace window {

struct IconImage {
  int size = 0;                       // square: size x size
  std::vector<std::uint32_t> pixels;  // ARGB, row by row
};

// The icon drawn on its 32-pixel grid, each of its pixels made a block of scale x scale.
IconImage icon_image(int scale);

}  // namespace window
