#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace app {

// The economy's sections of the state dump, as top-level keys to merge into it:
//   "UpgradeShops": [{"name", "position" of its zone as [x, y, z]}] in Level.UpgradeShops order,
//   "Market": {"open": whether the market window is shown}.
// Empty sections when the game has not started (no level yet).
nlohmann::json DumpEconomy(const engine::Scene& scene);

}  // namespace app
