/*
 * Answers the player's death with a timed routine and heals the living player a little every
 * frame. The routine holds game->InputDisable for its whole length and clears PlayerIsDeath at its
 * end; Heal stays idle while that flag is set. PlayerIsDeath is only read and cleared here, so it
 * must be set by whoever reports the death.
 */
#include "combat/PlayerDeathSystem.h"

#include <algorithm>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/units/Damageble.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiImage.h"

void PlayerDeathSystem::OnInit() {
    const engine::Ref<PlayerDeathSystem> self = this;
    scene().Module<engine::SignalHub>().Get<OnPlayerDeathSignal>().AddListener([self] {
        if (self) self->Rebird();
    });
}

void PlayerDeathSystem::Rebird() {
    engine::StartRoutine(*this, Rebirding());
}

// Input is blocked at once, the death is shown for three seconds, and only then is the player
// healed and moved.
engine::Routine PlayerDeathSystem::Rebirding() {
    game->InputDisable = true;
    SetDeathAnimation(true);
    co_await engine::WaitSeconds{kDeathDuration};
    if (!game->Player) co_return;
    // Off before the move and on again after it, so that the agent takes up the new place instead
    // of holding the body at the old one.
    SetAgentEnabled(false);
    if (const auto& health = game->Player->Damageble()) health->Health = health->HealthMaximum;
    game->Player->transform().SetPosition(RespawnPoint());
    SetDeathAnimation(false);
    SetAgentEnabled(true);
    // Released last: enemies' blows are ignored while this is set, so none can land before the
    // player stands at the respawn point.
    game->InputDisable = false;
    game->PlayerIsDeath = false;
}

engine::Ref<Lighthouse> PlayerDeathSystem::RespawnLighthouse() const {
    if (!game || !game->Level) return {};
    const auto& lighthouses = game->Level->Lighthouse();
    // Walks backwards so the first match has the highest index: with 0 and 1 active and 2 not, it
    // returns 1.
    for (auto it = lighthouses.rbegin(); it != lighthouses.rend(); ++it)
        if (*it && (*it)->Building() && (*it)->Building()->Activate) return *it;
    return {};
}

// With the default offset a lighthouse at (10, 0, 20) brings the player back at (10, 0, 17).
engine::Vec3 PlayerDeathSystem::RespawnPoint() const {
    if (const auto lighthouse = RespawnLighthouse())
        return lighthouse->transform().position() + offset;
    // Before the first lighthouse stands there is no light to come back to.
    return game && game->Player ? game->Player->LevelStart() : engine::Vec3(0.0f);
}

void PlayerDeathSystem::OnUpdate() {
    Heal();
}

// Works only in the safe zone and out of combat. The rate is per second: 5 at a frame of 0.02 s
// adds 0.1, and the sum stops at HealthMaximum.
void PlayerDeathSystem::Heal() {
    if (game->PlayerIsDeath || game->PlayerInCombatState || !game->Player) return;
    if (!game->Player->InSafeZone) return;
    const auto& health = game->Player->Damageble();
    if (!health) return;
    health->Health =
        std::min(health->Health + config->PlayerHealthRestorationRate() * scene().time().deltaTime,
                 health->HealthMaximum);
    // A maximum of zero would make this a division by zero.
    if (health->HealthBarFill() && health->HealthMaximum > 0.0f)
        health->HealthBarFill()->fillAmount = health->Health / health->HealthMaximum;
    // The bar shows only while health is partly lost, so it disappears in the frame that reaches
    // the maximum.
    if (health->HealthBar())
        health->HealthBar()->SetActive(health->Health > 0.0f &&
                                       health->Health < health->HealthMaximum);
}

void PlayerDeathSystem::SetDeathAnimation(bool dead) {
    if (!game->Player || !game->Player->UnitNavMesh()) return;
    if (const auto& animator = game->Player->UnitNavMesh()->Animator())
        animator->SetBool("Death", dead);
}

void PlayerDeathSystem::SetAgentEnabled(bool enabled) {
    if (!game->Player || !game->Player->UnitNavMesh()) return;
    if (const auto& agent = game->Player->UnitNavMesh()->Agent()) agent->SetEnabled(enabled);
}
