#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace app {

// The economy's part of the state dump:
//   "UpgradeShops": [{"name", "position" of its zone as [x, y, z]}, ...] in Level.UpgradeShops
//                   order,
//   "Market": {"open": whether the market window is shown}.
// Each is null while the game has not started (no game data or level yet).
nlohmann::json DumpUpgradeShops(const engine::Scene& scene);
nlohmann::json DumpMarket(const engine::Scene& scene);

// Adds both sections to a dump.
void AddEconomySections(nlohmann::json& dump, const engine::Scene& scene);

}  // namespace app
