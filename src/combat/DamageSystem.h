#pragma once

#include <string>
#include <unordered_map>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class Damageble;
class DropItemChanceSignal;
class Enemy;
class OnCreateMoneyAfterEnemyDeathSignal;
class OnEnemyDeathSignal;
class OnPlayerDeathSignal;
struct BackpackData;

// Every hit of the game lands here: health, the floating bar, the hit effect and, when the
// health runs out, the death of an enemy or of the player. Also burns enemies in the light.
class DamageSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(DamageSystem)

  public:
    void OnInit() override;
    void OnUpdate() override;

  private:
    void ApplyDamage(engine::Ref<Damageble> target, float damage);
    void EnemyDeath(Enemy& enemy);
    void PlayerDeath();
    // Lays a pack with `contents` at `at`; `jumpFrom` set: it jumps there and can be taken once
    // it lands, otherwise it lies there ready (a pack left by an earlier run).
    void DropBackpack(const BackpackData& contents, const engine::Vec3& at, bool jump);
    void RestoreBackpacks();
    void PlayHitEffect(const engine::TemplateRef& effect, const engine::Vec3& at);

    // One lasting copy of each particle hit effect, burst wherever a hit lands: burning hits
    // every frame, and a fresh copy per hit would rebuild the scene's update order each time.
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> hitEffects;

    OnEnemyDeathSignal* onEnemyDeathSignal = nullptr;
    OnPlayerDeathSignal* onPlayerDeathSignal = nullptr;
    OnCreateMoneyAfterEnemyDeathSignal* onCreateMoneyAfterEnemyDeathSignal = nullptr;
    DropItemChanceSignal* dropItemChanceSignal = nullptr;
};
