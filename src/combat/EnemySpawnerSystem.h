#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/graphics/MaterialName.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class Enemy;
class EnemySpawner;
class OnEnemySpawnedAndSetPatrolStateSignal;

// Puts one enemy at every spawner in the dark shortly after the level starts, replaces a killed
// one once the player has walked away, and builds the darkness enemies on request.
class EnemySpawnerSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(EnemySpawnerSystem)

  public:
    // The skins by the spawner's biome.
    engine::MaterialName biome1Mat;
    engine::MaterialName biome2Mat;
    engine::MaterialName biome3Mat;

    void OnInit() override;

    // Builds the spawner's regular enemy (it becomes the spawner's EnemyCurrent).
    engine::Ref<Enemy> SpawnEnemy(engine::Ref<EnemySpawner> spawner);
    // Builds an enemy like the regular one, without making it the spawner's EnemyCurrent.
    engine::Ref<Enemy> DarknesSpawn(engine::Ref<EnemySpawner> spawner);

    // No respawn while the player stands this near the spawner.
    static constexpr float kRespawnDistance = 15.0f;
    // The start-up pass waits for the growing lights to take the spawners they reach.
    static constexpr float kStartDelay = 1.45f;

  private:
    engine::Ref<Enemy> Build(EnemySpawner& spawner);
    void Dress(Enemy& enemy, const EnemySpawner& spawner) const;
    void AttachTargetHandlers(Enemy& enemy);
    void OnEnemyDeath(engine::Ref<EnemySpawner> spawner);
    engine::Routine StartUp();
    engine::Routine Respawn(engine::Ref<EnemySpawner> spawner);

    std::vector<engine::Ref<EnemySpawner>> spawners;
    OnEnemySpawnedAndSetPatrolStateSignal* onEnemySpawnedAndSetPatrolStateSignal = nullptr;
};
