#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable source of random draws. Own range mapping (not std distributions) so a seed
// gives the same sequence with any standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform over min .. maxExclusive - 1; returns min when the range is empty.
    int RangeInt(int min, int maxExclusive);
    // Uniform in [a, b]; both ends may be returned.
    float RangeFloat(float a, float b);
    // Uniform in [0, 1].
    float Value() { return RangeFloat(0.0f, 1.0f); }

  private:
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace engine
