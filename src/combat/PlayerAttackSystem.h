#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class Enemy;
class Miner;
class OnDealEnemyDamageSignal;

// The player fights by itself: enemies in its combat trigger are queued, the sword comes out
// while any is queued, and every swing hits, knocks back and provokes the enemies it reaches.
class PlayerAttackSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(PlayerAttackSystem)

  public:
    void OnInit() override;
    void OnUpdate() override;

    void AddTargetInQueue(engine::Ref<Enemy> enemy);
    void RemoveTargetInQueue(engine::Ref<Enemy> enemy);
    void SetTarget();
    void StopAttack();
    // A swing, whatever it was for (the same event drives mining).
    void DealDamage(engine::Ref<engine::GameObject> obj, engine::Ref<Miner> miner);

    const std::vector<engine::Ref<Enemy>>& Targets() const { return targets; }

    static constexpr float kKnockSeconds = 0.5f;

  private:
    void EnemyInTrigger(engine::GameObject& node);
    void EnemyExitTrigger(engine::GameObject& node);
    void Strike(Enemy& enemy, float damage);
    void KnockBack(Enemy& enemy);
    void ShowSword(bool shown, int attackNumber);

    std::vector<engine::Ref<Enemy>> targets;
    OnDealEnemyDamageSignal* onDealEnemyDamageSignal = nullptr;
};
