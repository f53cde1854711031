/*
 * Turns the state of the player's death system and of the darkness spawners into JSON for the
 * area's dump. AddCombatSections fills two keys, and the builder behind each looks up its system
 * in the scene, takes the first one found and only reads it. SpawnerEntry and Names serve the
 * darkness section: one describes a live spawner in full, the other reduces a list to names.
 */
#include "combat/CombatDump.h"

#include "combat/DarkSpawnerEnemy.h"
#include "combat/PlayerDeathSystem.h"
#include "data/GameData.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "framework/area/DumpValues.h"

namespace {

nlohmann::json PlayerDeathSection(const Corvel::DumpContext& context) {
    const auto systems = context.scene.FindObjectsOfType<PlayerDeathSystem>();
    if (systems.empty() || !context.game) return nullptr;
    const PlayerDeathSystem& death = *systems.front();
    // With no lighthouse to return to, the name becomes a JSON null, so the key is present either
    // way.
    const auto lighthouse = death.RespawnLighthouse();
    return {{"offset", Corvel::DumpPosition(death.offset)},
            {"respawnLighthouse",
             lighthouse ? nlohmann::json(lighthouse->gameObject().name()) : nlohmann::json()},
            {"respawnPoint", Corvel::DumpPosition(death.RespawnPoint())}};
}

nlohmann::json Names(const std::vector<engine::Ref<EnemySpawner>>& spawners) {
    nlohmann::json names = nlohmann::json::array();
    // A dead handle keeps its slot as null, so array positions match list positions: A, a gone
    // spawner, B gives "A", null, "B".
    for (const auto& spawner : spawners)
        names.push_back(spawner ? nlohmann::json(spawner->gameObject().name()) : nlohmann::json());
    return names;
}

nlohmann::json SpawnerEntry(const EnemySpawner& spawner) {
    // An enemy whose destruction was requested can still have a live handle, so both are tested:
    // of 4 entries with one dead handle and one awaiting destruction, DarnkensEnemies is 4 and
    // alive is 2.
    int alive = 0;
    for (const auto& enemy : spawner.DarnkensEnemies())
        if (enemy && !enemy->gameObject().destroyRequested()) ++alive;
    return {
        {"name", spawner.gameObject().name()},
        {"position", Corvel::DumpPosition(spawner.transform().position())},
        {"DarnkensEnemies", spawner.DarnkensEnemies().size()},
        {"alive", alive},
        {"MaxEnemiesCount", spawner.MaxEnemiesCount()},
        {"TimePassedForDarknesSpawn", Corvel::DumpNumber(spawner.TimePassedForDarknesSpawn)},
        {"TimePassedForDarknesDestroy", Corvel::DumpNumber(spawner.TimePassedForDarknesDestroy)}};
}

nlohmann::json DarkSpawnersSection(const Corvel::DumpContext& context) {
    const auto systems = context.scene.FindObjectsOfType<DarkSpawnerEnemy>();
    const Corvel::GameData* game = context.game;
    if (systems.empty() || !game) return nullptr;
    const DarkSpawnerEnemy& dark = *systems.front();
    // Stays an empty array when there is no level, unlike the null given when the scene has no
    // system.
    nlohmann::json spawners = nlohmann::json::array();
    if (game->Level)
        for (const auto& spawner : game->Level->EnemySpawners())
            if (spawner) spawners.push_back(SpawnerEntry(*spawner));
    return {{"TimeSpawn", Corvel::DumpNumber(dark.TimeSpawn)},
            {"TimeDestroy", Corvel::DumpNumber(dark.TimeDestroy)},
            {"spawnerCreate", Names(dark.spawnerCreate)},
            {"spawnerDestroy", Names(dark.spawnerDestroy)},
            {"spawners", spawners}};
}

}  // namespace

void AddCombatSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    dump["PlayerDeath"] = PlayerDeathSection(context);
    dump["DarkSpawners"] = DarkSpawnersSection(context);
}
