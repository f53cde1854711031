#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class Enemy;
class EnemySpawner;
class EnemySpawnerSystem;

// Wakes extra enemies at the spawners near the player while the player is in the dark, and
// clears them away once the player has left them and stands in the light.
class DarkSpawnerEnemy : public Corvel::GameSystem {
    CORVEL_SYSTEM(DarkSpawnerEnemy)

  public:
    // Seconds between darkness enemies at one spawner.
    float TimeSpawn = 3.0f;
    // Seconds in the light before a left spawner starts losing its darkness enemies.
    float TimeDestroy = 1.5f;

    // Inside the player's darkness trigger.
    std::vector<engine::Ref<EnemySpawner>> spawnerCreate;
    // Walked away from.
    std::vector<engine::Ref<EnemySpawner>> spawnerDestroy;
    engine::Ref<::EnemySpawnerSystem> EnemySpawnerSystem;

    void OnInit() override;
    void OnUpdate() override;

    void DarkEnemiesSpawnerTrigger_CollisionEnterEvent(engine::GameObject& obj);
    void DarkEnemiesSpawnerTrigger_CollisionExitEvent(engine::GameObject& obj);

  private:
    // A spawner's darkness enemies and clear timer as last seen: a spawner the light takes
    // while it is still listed goes with its list, and its enemies must still be cleared.
    struct Remembered {
        std::shared_ptr<engine::detail::Life> life;
        std::vector<engine::Ref<Enemy>> enemies;
        float destroyTimer = 0.0f;
    };

    void SpawnStep(float deltaTime);
    void DestroyStep(float deltaTime);
    void ClearOne(std::vector<engine::Ref<Enemy>>& enemies);
    Remembered& Memory(const engine::Ref<EnemySpawner>& spawner);
    void Remember(EnemySpawner& spawner);

    std::vector<Remembered> remembered_;
};
