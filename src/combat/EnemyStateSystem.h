#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/states/GameSystem.h"

class Enemy;
class OnDealEnemyDamageSignal;

// Drives regular and darkness enemies: patrol round the spawner, follow a player out of the
// light, strike when close. Each state is a routine stepping at the end of every frame that
// starts the next state and ends.
class EnemyStateSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(EnemyStateSystem)

  public:
    void OnInit() override;

    void SetPatrolState(engine::Ref<Enemy> enemy);
    // The blow, at the strike's moment of impact.
    void DealDamage(engine::Ref<engine::GameObject> obj, engine::Ref<Enemy> enemy);

    // A patrol point within this of a "Hot Trigger" is drawn again ...
    static constexpr float kHotClearance = 1.25f;
    // ... at most this many times; then the patrol heads back to its origin.
    static constexpr int kMaxRedraws = 16;
    static constexpr float kStrikeSeconds = 0.55f;

  private:
    engine::Routine PatrolState(engine::Ref<Enemy> enemy);
    engine::Routine FollowTargetState(engine::Ref<Enemy> enemy);
    engine::Routine AttackTargetState(engine::Ref<Enemy> enemy);
    engine::Vec3 DrawPatrolPoint(const Enemy& enemy, bool avoidHot);
    bool NearHotTrigger(const engine::Vec3& point) const;
    void Enter(engine::Routine state);

    OnDealEnemyDamageSignal* onDealEnemyDamageSignal = nullptr;
};
