#pragma once

#include <nlohmann/json.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace app {

// The JSON snapshot of a running game (the --dump-state file and the "dump" command).
nlohmann::json DumpState(const engine::Scene& scene, const engine::TypeRegistry& registry);

}  // namespace app
