#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace app {

// The fallen player's way back:
//   "PlayerDeath": {"offset", "respawnLighthouse" (its name, or null when none is active),
//                   "respawnPoint"} or null when the scene has no PlayerDeathSystem.
void AddRespawnSections(nlohmann::json& dump, const engine::Scene& scene);

}  // namespace app
