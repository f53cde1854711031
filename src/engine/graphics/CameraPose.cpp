/*
 * Turns linear blend progress into eased progress along half a cosine wave and mixes two camera
 * poses by a given fraction.
 */
#include "engine/graphics/CameraPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // For t = 0.25 this gives 0.5 - 0.5 * 0.707, about 0.146.
    return 0.5f - 0.5f * std::cos(t * 3.14159265f);
}

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
    return {a.position + (b.position - a.position) * t, SlerpClamped(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace engine
