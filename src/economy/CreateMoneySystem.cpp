/*
 * Turns an enemy's death into coins on the ground. OnInit subscribes to the death signal, and
 * CreateMoney spawns one pickup per unit of the enemy's reward and lets it hop a short way from
 * the body.
 */
#include "economy/CreateMoneySystem.h"

#include "data/GameConfig.h"
#include "data/signals/OnCreateMoneyAfterEnemyDeathSignal.h"
#include "data/units/Enemy.h"
#include "engine/core/Scene.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kScatter = 0.1f;
constexpr float kHopHeight = 0.3f;
constexpr float kJumpPower = 1.0f;
constexpr float kJumpDuration = 0.5f;

}  // namespace

void CreateMoneySystem::OnInit() {
    const engine::Ref<CreateMoneySystem> self = this;
    // The listener holds a Ref and tests it on each signal before calling into the system.
    scene().Module<engine::SignalHub>().Get<OnCreateMoneyAfterEnemyDeathSignal>().AddListener(
        [self](engine::Ref<Enemy> enemy) {
            if (self) self->CreateMoney(enemy);
        });
}

void CreateMoneySystem::CreateMoney(const engine::Ref<Enemy>& enemy) {
    engine::Resources* resources = scene().Module<engine::ContentAccess>().resources();
    // A missing enemy, resource store or prefab means no coins and no error. A reward of zero
    // passes this test, but the loop then runs no turns.
    if (!enemy || !resources || config->DollarPickUpPrefab().empty()) return;
    const engine::Vec3 at = enemy->transform().position();
    auto& tweens = scene().Module<engine::TweenManager>();
    auto& random = scene().random();
    for (std::int32_t i = 0; i < enemy->MoneyRewardCount(); ++i) {
        engine::GameObject& coin = resources->Instantiate(scene(), config->DollarPickUpPrefab(),
                                                          nullptr, {at, engine::IdentityQuat()});
        // Drawn into named values so that x always takes the first random number; C++ leaves the
        // order of function arguments open.
        const float x = random.RangeFloat(-kScatter, kScatter);
        const float z = random.RangeFloat(-kScatter, kScatter);
        tweens.Jump(coin, at + engine::Vec3(x, kHopHeight, z), kJumpPower, 1, kJumpDuration);
    }
}
