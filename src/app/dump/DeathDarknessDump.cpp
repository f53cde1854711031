/*
 * Describes the player's respawn and the darkness spawners as two sections of the state dump. Each
 * section reads the first system of its kind found in the scene, and is null when there is none or
 * the game data does not exist yet. Spawner details come from the level, while the timers and
 * pending lists come from the system itself.
 */
#include "app/dump/DeathDarknessDump.h"

#include "app/dump/DumpValues.h"
#include "combat/DarkSpawnerEnemy.h"
#include "combat/PlayerDeathSystem.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"

namespace app {

namespace {

nlohmann::json PlayerDeathSection(const engine::Scene& scene) {
    const auto systems = scene.FindObjectsOfType<PlayerDeathSystem>();
    if (systems.empty() || !DumpGameData()) return nullptr;
    const PlayerDeathSystem& death = *systems.front();
    const auto lighthouse = death.RespawnLighthouse();
    return {{"offset", DumpPosition(death.offset)},
            {"respawnLighthouse",
             lighthouse ? nlohmann::json(lighthouse->gameObject().name()) : nlohmann::json()},
            {"respawnPoint", DumpPosition(death.RespawnPoint())}};
}

nlohmann::json Names(const std::vector<engine::Ref<EnemySpawner>>& spawners) {
    nlohmann::json names = nlohmann::json::array();
    // An empty reference is written as null, not skipped, so the array keeps the length and order
    // of the list.
    for (const auto& spawner : spawners)
        names.push_back(spawner ? nlohmann::json(spawner->gameObject().name()) : nlohmann::json());
    return names;
}

nlohmann::json SpawnerEntry(const EnemySpawner& spawner) {
    int alive = 0;
    // Empty references and enemies already marked for destruction stay in the list but are not
    // alive: a list of five with one of each gives DarnkensEnemies 5 and alive 3.
    for (const auto& enemy : spawner.DarnkensEnemies())
        if (enemy && !enemy->gameObject().destroyRequested()) ++alive;
    return {{"name", spawner.gameObject().name()},
            {"position", DumpPosition(spawner.transform().position())},
            {"DarnkensEnemies", spawner.DarnkensEnemies().size()},
            {"alive", alive},
            {"MaxEnemiesCount", spawner.MaxEnemiesCount()},
            {"TimePassedForDarknesSpawn", DumpNumber(spawner.TimePassedForDarknesSpawn)},
            {"TimePassedForDarknesDestroy", DumpNumber(spawner.TimePassedForDarknesDestroy)}};
}

nlohmann::json DarkSpawnersSection(const engine::Scene& scene) {
    const auto systems = scene.FindObjectsOfType<DarkSpawnerEnemy>();
    const Corvel::GameData* game = DumpGameData();
    if (systems.empty() || !game) return nullptr;
    const DarkSpawnerEnemy& dark = *systems.front();
    nlohmann::json spawners = nlohmann::json::array();
    // Without a level the array stays empty and the rest of the section is still written. Empty
    // spawners are skipped here, unlike in Names, so an index need not match the level's list.
    if (game->Level)
        for (const auto& spawner : game->Level->EnemySpawners())
            if (spawner) spawners.push_back(SpawnerEntry(*spawner));
    return {{"TimeSpawn", DumpNumber(dark.TimeSpawn)},
            {"TimeDestroy", DumpNumber(dark.TimeDestroy)},
            {"spawnerCreate", Names(dark.spawnerCreate)},
            {"spawnerDestroy", Names(dark.spawnerDestroy)},
            {"spawners", spawners}};
}

}  // namespace

void AddDeathAndDarknessSections(nlohmann::json& dump, const engine::Scene& scene) {
    dump["PlayerDeath"] = PlayerDeathSection(scene);
    dump["DarkSpawners"] = DarkSpawnersSection(scene);
}

}  // namespace app
