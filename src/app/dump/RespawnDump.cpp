/*
 * Adds the respawn details to the state dump, read from the first PlayerDeathSystem in the scene.
 */
#include "app/dump/RespawnDump.h"

#include "app/dump/DumpValues.h"
#include "combat/PlayerDeathSystem.h"
#include "data/world/Lighthouse.h"

namespace app {

namespace {

nlohmann::json PlayerDeathSection(const engine::Scene& scene) {
    const auto systems = scene.FindObjectsOfType<PlayerDeathSystem>();
    // The death system is not asked for its lighthouse or respawn point until the game data
    // exists; before that the section is null.
    if (systems.empty() || !DumpGameData()) return nullptr;
    const PlayerDeathSystem& death = *systems.front();
    const auto lighthouse = death.RespawnLighthouse();
    return {{"offset", DumpPosition(death.offset)},
            {"respawnLighthouse",
             lighthouse ? nlohmann::json(lighthouse->gameObject().name()) : nlohmann::json()},
            {"respawnPoint", DumpPosition(death.RespawnPoint())}};
}

}  // namespace

void AddRespawnSections(nlohmann::json& dump, const engine::Scene& scene) {
    dump["PlayerDeath"] = PlayerDeathSection(scene);
}

}  // namespace app
