/*
 * Maps raw 32-bit draws onto integer and float ranges.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // With a span of 7 the limit is 4294967292, so the last four draws are thrown back; a draw of
    // 10 with min -2 gives 1.
    std::uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::RangeFloat(float a, float b) {
    // Dividing by the largest draw lets unit reach 1.
    const double unit = static_cast<double>(Next()) / 4294967295.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

}  // namespace engine
