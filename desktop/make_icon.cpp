// Writes the program's icon as SVG, one rectangle per run of pixels, for the desktop's launcher.
#include <cstdio>
#include <string>

#include "window/window_icon.h"

// Turns the icon's pixel grid into SVG text: each row is cut into runs of equal colour, each run
// that is not fully transparent becomes one rectangle, and the finished text goes to the path
// given as the only argument.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_icon OUTPUT.svg\n", stderr);
    return 2;
  }
  const console::IconImage icon = console::icon_image(1);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " +
                    std::to_string(icon.size) + " " + std::to_string(icon.size) +
                    "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size;) {
      const std::uint32_t c = icon.pixels[static_cast<std::size_t>(y * icon.size + x)];
      int run = 1;
      while (x + run < icon.size && icon.pixels[static_cast<std::size_t>(y * icon.size + x + run)] == c) ++run;
      if ((c >> 24) != 0) {
        char rect[128];
        std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n", x, y, run,
                      static_cast<unsigned>(c & 0xFFFFFF));
        svg += rect;
      }
      x += run;
    }
  }
  svg += "</svg>\n";
  std::FILE* out = std::fopen(argv[1], "w");
  // The tests run left to right, so a failed open never reaches fputs; fclose is tested as well
  // because buffered text may fail only when it is flushed.
  if (out == nullptr || std::fputs(svg.c_str(), out) < 0 || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
