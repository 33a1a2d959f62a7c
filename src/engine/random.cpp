#include "engine/random.h"

namespace trovik {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw unbiased and independent of the library's
  // distribution implementation.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t v;
  do {
    v = gen_();
  } while (v >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

float Random::Value() { return static_cast<float>(gen_() >> 8) / static_cast<float>(1u << 24); }

}  // namespace trovik
