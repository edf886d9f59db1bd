// The program's random generator.
#include "platform/random.h"

namespace platform {

double SplitMixRandom::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 53 bits over 2^53 fit a double exactly, so the result never rounds up to 1.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace platform
