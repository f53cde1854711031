#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace gathering {

// Euler angles in degrees for a tumbling piece: x, then y, then z, each in [-360, 360].
inline engine::Vec3 RandomEuler(engine::Random& random) {
    const float x = random.RangeFloat(-360.0f, 360.0f);
    const float y = random.RangeFloat(-360.0f, 360.0f);
    const float z = random.RangeFloat(-360.0f, 360.0f);
    return {x, y, z};
}

}  // namespace gathering
