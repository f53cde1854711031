#pragma once

#include <nlohmann/json.hpp>

#include "framework/area/GameArea.h"
#include "framework/boot/Bootstrap.h"
#include "support/TestWorld.h"

namespace testing_support {

using DumpSections = void (*)(nlohmann::json& dump, const Corvel::DumpContext& context);

// What one area adds to the state dump of a test scene, with the running game's data as the
// state dump hands it over (none before start-up).
inline nlohmann::json DumpOf(DumpSections sections, const engine::Scene& scene) {
    const Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    const Corvel::DumpContext context{scene, TestWorld::registry(),
                                      root ? root->GameData().get() : nullptr,
                                      root ? root->PlayerData().get() : nullptr};
    nlohmann::json dump = nlohmann::json::object();
    sections(dump, context);
    return dump;
}

}  // namespace testing_support
