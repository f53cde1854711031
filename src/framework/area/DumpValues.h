#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Corvel {

// The shortest decimal that reads back as the float: 0.7f dumps as 0.7. Every number the
// state dump writes goes through it, so dumps compare equal across builds.
double DumpNumber(float value);
// [x, y, z] in shortest decimals.
nlohmann::json DumpPosition(const engine::Vec3& position);
// The object's world position, as DumpPosition writes it.
nlohmann::json DumpPositionOf(const engine::GameObject& object);

}  // namespace Corvel
