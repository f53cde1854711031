#pragma once

// Small fights: the light-and-construction test world with the combat systems, the real
// tuning, and the real player, spawner and enemy templates placed in a level built from JSON.

#include <fstream>
#include <string>

#include "combat/DamageSystem.h"
#include "combat/EnemySpawnerSystem.h"
#include "combat/EnemyStateSystem.h"
#include "combat/PlayerAttackSystem.h"
#include "construction/BuildingSystem.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "engine/anim/Animator.h"
#include "engine/levelnav/LevelNavigation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationModule.h"
#include "gathering/inventory/PickupSystem.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/support/IslandJson.h"

namespace combat_test {

using island::Json;
using island::Node;
using island::Path;

inline Json RealConfig() {
    std::ifstream in(LK_SOURCE_DIR "/content/Config/GameConfig.json");
    return Json::parse(in);
}

inline Json PlayerAt(engine::Vec3 at) {
    return {
        {"template", "Prefabs/Units/Player"}, {"name", "Player"}, {"position", {at.x, at.y, at.z}}};
}

struct SpawnerSpec {
    std::string name;
    engine::Vec3 at;
    const char* biome = "Biome1";
    float health = 30;
    float damage = 4;
    float spawnTime = 12;
};

inline Json SpawnerAt(const SpawnerSpec& s) {
    return {{"template", "Prefabs/World/Spawner"},
            {"name", s.name},
            {"position", {s.at.x, s.at.y, s.at.z}},
            {"overrides",
             {{"",
               {{"EnemySpawner",
                 {{"SpawnTime", s.spawnTime},
                  {"EnemyMaxHealth", s.health},
                  {"EnemyDamage", s.damage},
                  {"Biome", s.biome}}}}}}}};
}

// A square of walkable ground, `half` each way round the origin.
inline Json Ground(float half) {
    return Node("Ground",
                {{{"type", "GroundRenderer"},
                  {"outline", {{-half, -half}, {-half, half}, {half, half}, {half, -half}}},
                  {"thickness", 1},
                  {"material", "Grass"}}});
}

inline Json HotTrigger(engine::Vec3 at, float radius) {
    return Node("Hot Trigger", {island::Sphere(radius, true)}, Json::array(), {at.x, at.y, at.z});
}

// The combat systems after the light and construction, in the order of the game's template.
inline void Fighting(engine::GameObject& state) {
    island::IslandWorld::Add<LighthouseSystem>(state);
    island::IslandWorld::Add<BuildingSystem>(state);
    island::IslandWorld::Add<PickupSystem>(state);
    island::IslandWorld::Add<DamageSystem>(state);
    auto& spawners = island::IslandWorld::Add<EnemySpawnerSystem>(state);
    spawners.biome1Mat = {"EnemyDesert"};
    spawners.biome2Mat = {"EnemyToxic"};
    spawners.biome3Mat = {"EnemyCave"};
    island::IslandWorld::Add<EnemyStateSystem>(state);
    island::IslandWorld::Add<PlayerAttackSystem>(state);
}

class CombatWorld : public island::IslandWorld {
  public:
    explicit CombatWorld(Json config = RealConfig()) : island::IslandWorld(std::move(config)) {}

    void Start(Json children) { Launch(island::LevelNode(std::move(children)), Fighting); }
    // The ground of the level becomes a navmesh, there and then.
    void BakeNavmesh() {
        scene().Module<engine::NavigationModule>().Bake(engine::LevelNavInput(*levelRoot));
    }

    template <class T>
    T& System() {
        return *scene().FindObjectsOfType<T>().front();
    }
    // Every enemy in the scene, in hierarchy order.
    std::vector<Enemy*> Enemies() { return scene().FindObjectsOfType<Enemy>(); }
    Enemy& OnlyEnemy() {
        auto all = Enemies();
        if (all.size() != 1) throw std::runtime_error("expected one enemy");
        return *all.front();
    }
    Damageble& HeroHealth() { return *Hero().Damageble(); }
    engine::Animator& Animator(const Enemy& enemy) { return *enemy.UnitNavMesh()->Animator(); }
    engine::Animator& HeroAnimator() { return *Hero().UnitNavMesh()->Animator(); }
};

}  // namespace combat_test
