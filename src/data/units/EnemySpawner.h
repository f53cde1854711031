#pragma once

#include <cstdint>
#include <vector>

#include "data/world/Biome.h"
#include "data/world/DescribeFwd.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Enemy;

// Builds and replaces one regular enemy, and darkness enemies while the player is in the dark.
class EnemySpawner : public engine::Component {
  public:
    float TimePassedForDarknesSpawn = 0.0f;
    float TimePassedForDarknesDestroy = 0.0f;
    // The last regular enemy built.
    engine::Ref<Enemy> EnemyCurrent;

    float SpawnTime() const { return spawnTime_; }
    float EnemyMaxHealth() const { return enemyMaxHealth_; }
    float EnemyDamage() const { return enemyDamage_; }
    // Killed darkness enemies count until they are cleared from DarnkensEnemies.
    std::int32_t MaxEnemiesCount() const { return maxEnemiesCount_; }
    const engine::TemplateRef& EnemyPrefab() const { return enemyPrefab_; }
    // The list itself stays; its content follows the darkness enemies.
    std::vector<engine::Ref<Enemy>>& DarnkensEnemies() { return darnkensEnemies_; }
    const std::vector<engine::Ref<Enemy>>& DarnkensEnemies() const { return darnkensEnemies_; }
    ::Biome Biome() const { return biome_; }
    // Copied into each enemy's DropItems.
    const std::vector<engine::TemplateRef>& DropItemsOnSpawn() const { return dropItemsOnSpawn_; }

    static void Describe(engine::TypeBuilder<EnemySpawner>& type);

  private:
    float spawnTime_ = 0.0f;
    float enemyMaxHealth_ = 0.0f;
    float enemyDamage_ = 0.0f;
    std::int32_t maxEnemiesCount_ = 3;
    engine::TemplateRef enemyPrefab_;
    std::vector<engine::Ref<Enemy>> darnkensEnemies_;
    ::Biome biome_ = ::Biome::Biome1;
    std::vector<engine::TemplateRef> dropItemsOnSpawn_;
};
