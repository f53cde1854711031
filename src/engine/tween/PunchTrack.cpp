/*
 * Shapes a punch as a fading sine: with 2 swings, raw 0.25 gives 0.75 and raw 0.75 gives -0.25 *
 * elasticity.
 */
#include "engine/tween/PunchTrack.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PunchCurve(float raw, int swings, float elasticity) {
    constexpr float kPi = 3.14159265f;
    const float wave = std::sin(kPi * static_cast<float>(std::max(swings, 1)) * raw);
    const float back = wave < 0.0f ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    return wave * back * (1.0f - raw);
}

}  // namespace engine
