#pragma once

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "data/ResourceType.h"
#include "engine/core/Math.h"

namespace app {

// The shortest decimal that reads back as the float: 0.7f dumps as 0.7.
double DumpNumber(float value);
// [x, y, z] in shortest decimals.
nlohmann::json DumpPosition(const engine::Vec3& position);
const char* DumpResourceName(ResourceType type);
// The running game's shared data, or nothing before start-up.
const Corvel::GameData* DumpGameData();

}  // namespace app
