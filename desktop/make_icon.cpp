// Writes the program's icon: as SVG, one rectangle per run of pixels, for the desktop's launcher
// and the page; as PNG at a size of whole pixels per pixel of its grid, for the page's manifest.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "window/window_icon.h"

namespace {

// Turns the pixels from window::icon_image, 0xAARRGGBB values row by row, into the bytes of one
// file, in the format picked by the ending of its name. The SVG path is a single pass that joins
// equal neighbours within a row. The PNG path lays the pixels out as RGBA bytes, filters each row,
// packs the result through zlib_of and its BitWriter, and frames each part with chunk. Both paths
// build the whole file in memory, so main writes it with one call and returns 2 for bad arguments
// or 1 for a failed write.
std::string svg_of(const window::IconImage& icon) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " +
                    std::to_string(icon.size) + " " + std::to_string(icon.size) +
                    "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size;) {
      const std::uint32_t c = icon.pixels[static_cast<std::size_t>(y * icon.size + x)];
      int run = 1;
      while (x + run < icon.size && icon.pixels[static_cast<std::size_t>(y * icon.size + x + run)] == c) ++run;
      // A run with zero alpha gets no rectangle, so the background shows through; x still moves
      // past it below.
      if ((c >> 24) != 0) {
        char rect[128];
        std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n", x, y, run,
                      static_cast<unsigned>(c & 0xFFFFFF));
        svg += rect;
      }
      x += run;
    }
  }
  return svg + "</svg>\n";
}

// --- PNG: RGBA rows, each filtered by the row above when it repeats it and by the pixel to its
// left otherwise, so that the blocks of the enlarged icon become runs of zeros; deflated with the
// fixed codes and matches of distance 1, which is all such runs need. ---

class BitWriter {
 public:
  void bits(std::uint32_t value, int count) {  // least significant bit first
    for (int i = 0; i < count; ++i) {
      // used_ counts the bits taken in the last byte, and 0 means that byte is full or was put
      // there whole, so a new one is begun.
      if (used_ == 0) out.push_back(0);
      if ((value >> i) & 1U) out.back() = static_cast<std::uint8_t>(out.back() | (1U << used_));
      used_ = (used_ + 1) % 8;
    }
  }
  void code(std::uint32_t value, int count) {  // a Huffman code: most significant bit first
    for (int i = count - 1; i >= 0; --i) bits((value >> i) & 1U, 1);
  }
  std::vector<std::uint8_t> out;

 private:
  int used_ = 0;
};

void literal_or_length(BitWriter& w, int symbol) {
  // The four ranges are deflate's fixed code table: symbol 144 becomes 0x190 in 9 bits, and 256
  // becomes seven zero bits.
  if (symbol < 144) w.code(0x30U + static_cast<std::uint32_t>(symbol), 8);
  else if (symbol < 256) w.code(0x190U + static_cast<std::uint32_t>(symbol - 144), 9);
  else if (symbol < 280) w.code(static_cast<std::uint32_t>(symbol - 256), 7);
  else w.code(0xC0U + static_cast<std::uint32_t>(symbol - 280), 8);
}

// A match of length 3 to 258 at distance 1.
void repeat_last(BitWriter& w, int length) {
  static constexpr std::array<int, 29> kBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr std::array<int, 29> kExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  // Searching from the top gives 258 its own symbol, 285, rather than 227 plus 31. A length of 20
  // stops at base 19 (i = 12): symbol 269, then the value 1 in 2 extra bits. A length below 3
  // would run off the front of the table.
  int i = 28;
  while (kBase[static_cast<std::size_t>(i)] > length) --i;
  literal_or_length(w, 257 + i);
  w.bits(static_cast<std::uint32_t>(length - kBase[static_cast<std::size_t>(i)]), kExtra[static_cast<std::size_t>(i)]);
  w.code(0, 5);  // distance code 0: distance 1
}

std::vector<std::uint8_t> zlib_of(const std::vector<std::uint8_t>& data) {
  BitWriter w;
  // The two zlib header bytes go in whole while used_ is 0, so the first bits() call starts a
  // fresh byte after them.
  w.out = {0x78, 0x01};
  w.bits(1, 1);  // the last block
  w.bits(1, 2);  // fixed codes
  for (std::size_t i = 0; i < data.size();) {
    std::size_t run = 0;
    while (i > 0 && i + run < data.size() && run < 258 && data[i + run] == data[i - 1]) ++run;
    if (run >= 3) {
      repeat_last(w, static_cast<int>(run));
      i += run;
    } else {
      literal_or_length(w, data[i]);
      ++i;
    }
  }
  // The end-of-block symbol, needed even when data is empty.
  literal_or_length(w, 256);
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the
    // checksum.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  // Pushed as whole bytes, high byte first: the checksum starts on a byte boundary, and the unused
  // bits of the last deflate byte stay zero.
  for (int shift = 24; shift >= 0; shift -= 8) w.out.push_back(static_cast<std::uint8_t>(adler >> shift));
  return w.out;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0U - (crc & 1U) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

void chunk(std::string& png, std::string_view type, const std::vector<std::uint8_t>& body) {
  auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(v >> shift);
  };
  // The length counts the body alone, while the CRC below covers the type and the body.
  be32(static_cast<std::uint32_t>(body.size()));
  std::vector<std::uint8_t> typed(type.begin(), type.end());
  typed.insert(typed.end(), body.begin(), body.end());
  png.append(typed.begin(), typed.end());
  be32(crc32(typed.data(), typed.size()));
}

std::string png_of(const window::IconImage& icon) {
  const std::size_t n = static_cast<std::size_t>(icon.size), stride = n * 4;
  std::vector<std::uint8_t> rgba(n * stride);
  for (std::size_t i = 0; i < n * n; ++i) {
    const std::uint32_t c = icon.pixels[i];
    rgba[i * 4] = static_cast<std::uint8_t>(c >> 16);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(c);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(c >> 24);
  }
  std::vector<std::uint8_t> filtered;
  for (std::size_t y = 0; y < n; ++y) {
    const std::uint8_t* row = &rgba[y * stride];
    // Compares the unfiltered rows in rgba, so a row's filter does not depend on how the row above
    // was filtered.
    const bool repeats = y > 0 && std::equal(row, row + stride, row - stride);
    filtered.push_back(repeats ? 2 : 1);  // Up, or Sub
    for (std::size_t x = 0; x < stride; ++x) {
      // Sub takes the same channel of the pixel to the left, 4 bytes back, and 0 for the first
      // pixel. The difference wraps modulo 256: 0 after 255 is stored as 1, and a decoder adds it
      // back the same way.
      const std::uint8_t before = repeats ? row[x - stride] : x >= 4 ? row[x - 4] : 0;
      filtered.push_back(static_cast<std::uint8_t>(row[x] - before));
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::vector<std::uint8_t> header;
  for (int side = 0; side < 2; ++side) {  // as wide as high
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(n >> shift));
  }
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a sample, RGBA
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlib_of(filtered));
  chunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view name = argc >= 2 ? argv[1] : "";
  const bool png = name.ends_with(".png");
  const int size = png && argc == 3 ? std::atoi(argv[2]) : 0;
  // A missing or non-numeric PNG size arrives here as 0 and is refused; an SVG takes no size, so
  // an extra argument is refused too.
  if (png ? size <= 0 || size % 32 != 0 : argc != 2) {
    std::fputs("usage: make_icon OUTPUT.svg | make_icon OUTPUT.png SIZE (a multiple of 32)\n", stderr);
    return 2;
  }
  const std::string bytes = png ? png_of(window::icon_image(size / 32)) : svg_of(window::icon_image(1));
  std::FILE* out = std::fopen(argv[1], "wb");
  // fclose is checked as well, since buffered bytes may reach the disk only then.
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
