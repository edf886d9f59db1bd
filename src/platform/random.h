// The random source: uniform numbers in [0, 1), seeded once at start-up.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual void seed(std::uint64_t value) = 0;
  virtual double next() = 0;  // 0 <= r < 1
};

// splitmix64: small, fast, and the same sequence on every machine for a seed.
class SplitMixRandom : public Random {
 public:
  void seed(std::uint64_t value) override { state_ = value; }
  double next() override;

 private:
  std::uint64_t state_ = 0;
};

}  // namespace platform
