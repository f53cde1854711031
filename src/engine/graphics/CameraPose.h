#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where a camera stands, where it looks and how wide.
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
    float fieldOfView = 60.0f;
};

// Ease in-out from 0 to 1 (sine), t clamped to [0, 1].
float EaseInOut(float t);
// From a at t = 0 to b at t = 1: positions and field of view linearly, rotation by slerp.
CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t);

}  // namespace engine
