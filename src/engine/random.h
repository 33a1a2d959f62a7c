// Uniform random numbers from a seeded generator, so headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace trovik {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0x7105u) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [0, 1).
  float Value();

 private:
  std::mt19937 gen_;
};

}  // namespace trovik
