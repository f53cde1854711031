#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

// Where a new tree's root goes, in world space; unset values keep the root's own local ones.
struct Placement {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
};

}  // namespace engine
