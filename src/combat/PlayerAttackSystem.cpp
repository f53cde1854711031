/*
 * Turns trigger events into a queue of enemies, the queue into a combat state, and animation
 * events into blows. OnUpdate enters combat when something is queued and the player is not yet
 * fighting, and StopAttack leaves it without emptying the queue. A swing strikes whatever is in
 * its sphere, queued or not. The outcome is shared through game->PlayerInCombatState and
 * game->TargetEnemy, and PlayerDeathSystem does not heal while the first is set.
 */
#include "combat/PlayerAttackSystem.h"

#include <algorithm>

#include "combat/Present.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnPlayerDeathSignal.h"
#include "data/signals/OnTrolleySignal.h"
#include "data/units/AnimationListener.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/Miner.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/haptics/Haptics.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/signal/SignalHub.h"
#include "engine/tween/TweenManager.h"
#include "framework/utils/CollisionListener.h"

namespace {

// How far a knock-back end may be pulled to reach walkable ground.
constexpr float kGroundReach = 6.0f;

engine::Animator* AnimatorOf(const Enemy& enemy) {
    const auto& unit = enemy.UnitNavMesh();
    return unit ? unit->Animator().get() : nullptr;
}

}  // namespace

// The player's own events are hooked only if game->Player is already set here, so the player must
// exist before this system starts.
void PlayerAttackSystem::OnInit() {
    auto& hub = scene().Module<engine::SignalHub>();
    onDealEnemyDamageSignal = &hub.Get<OnDealEnemyDamageSignal>();
    if (const engine::Ref<Player>& hero = game->Player) {
        if (const auto& trigger = hero->CombatListener()) {
            trigger->TriggerEnterEvent.Add(
                engine::WhileAlive(this, &PlayerAttackSystem::EnemyInTrigger));
            trigger->TriggetExitEvent.Add(
                engine::WhileAlive(this, &PlayerAttackSystem::EnemyExitTrigger));
        }
        if (const auto& swing = hero->AnimationListener())
            swing->OnAnimationEventPlayed.Add(
                engine::WhileAlive(this, &PlayerAttackSystem::DealDamage));
    }
    hub.Get<OnPlayerDeathSignal>().AddListener(
        engine::WhileAlive(this, &PlayerAttackSystem::StopAttack));
    hub.Get<OnTrolleySignal>().AddListener(
        engine::WhileAlive(this, &PlayerAttackSystem::StopAttack));
}

// The PlayerInCombatState test makes SetTarget run once on entering combat and not every frame.
// While input is disabled, as during a death, no new fight begins.
void PlayerAttackSystem::OnUpdate() {
    if (!game->InputDisable && !targets.empty() && !game->PlayerInCombatState) SetTarget();
}

void PlayerAttackSystem::EnemyInTrigger(engine::GameObject& node) {
    if (game->PlayerIsDeath) return;
    if (Enemy* enemy = node.GetComponent<Enemy>()) AddTargetInQueue(enemy);
}

// Leaves combat even when other enemies are still queued. The next OnUpdate then enters it again
// with the newest of them.
void PlayerAttackSystem::EnemyExitTrigger(engine::GameObject& node) {
    Enemy* enemy = node.GetComponent<Enemy>();
    if (!enemy) return;
    RemoveTargetInQueue(enemy);
    StopAttack();
}

// Does not look for duplicates: each enter event adds one entry.
void PlayerAttackSystem::AddTargetInQueue(engine::Ref<Enemy> enemy) {
    targets.push_back(enemy);
}

// Takes out the oldest matching entry only, so one exit undoes one enter. An enemy that is not
// queued is ignored.
void PlayerAttackSystem::RemoveTargetInQueue(engine::Ref<Enemy> enemy) {
    if (!enemy) return;
    auto it = std::find(targets.begin(), targets.end(), enemy);
    if (it != targets.end()) targets.erase(it);
}

// The enemy queued last becomes the target. With an empty queue TargetEnemy is left empty, though
// the combat state and the sword are still switched on.
void PlayerAttackSystem::SetTarget() {
    game->PlayerInCombatState = true;
    game->TargetEnemy = targets.empty() ? engine::Ref<Enemy>() : targets.back();
    ShowSword(true, 1);
}

// The queue stays as it is. After a death or a trolley ride, enemies still in it bring the sword
// out again as soon as OnUpdate allows.
void PlayerAttackSystem::StopAttack() {
    game->PlayerInCombatState = false;
    game->TargetEnemy = nullptr;
    ShowSword(false, 0);
}

void PlayerAttackSystem::ShowSword(bool shown, int attackNumber) {
    const engine::Ref<Player>& hero = game->Player;
    if (!hero) return;
    if (const auto& miner = hero->Miner())
        if (const auto& sword = miner->Sword()) sword->SetActive(shown);
    if (const auto& unit = hero->UnitNavMesh())
        if (const auto& animator = unit->Animator())
            animator->SetInteger("AttackNumber", attackNumber);
}

void PlayerAttackSystem::DealDamage(engine::Ref<engine::GameObject> obj,
                                    engine::Ref<Miner> /*miner*/) {
    if (!obj) return;
    // The sword adds to the base damage: 10 from PlayerAttackDamage and 5 from the sword make 15,
    // and without a sword it is 10.
    const float damage = (player->SwordItemData ? player->SwordItemData->DamageEffect : 0.0f) +
                         game->PlayerAttackDamage;
    // Gathered first because a Strike can destroy an enemy, and its colliders, while the overlap
    // result is still being walked.
    std::vector<engine::Ref<Enemy>> struck;
    for (const engine::Collider* collider : scene().Module<engine::PhysicsWorld>().OverlapSphere(
             obj->transform().position(), config->PlayerAttackRadius()))
        if (Enemy* enemy = collider->gameObject().GetComponent<Enemy>()) struck.emplace_back(enemy);
    for (const engine::Ref<Enemy>& enemy : struck)
        if (combat::Present(enemy)) Strike(*enemy, damage);
    // Enemies destroyed by this swing, or by anything else since the last one, leave the queue
    // here. With nobody left the sword is put away, which also happens after a mining swing with
    // an empty queue.
    std::erase_if(targets, [](const engine::Ref<Enemy>& enemy) { return !combat::Present(enemy); });
    if (targets.empty()) StopAttack();
}

void PlayerAttackSystem::Strike(Enemy& enemy, float damage) {
    if (engine::Animator* animator = AnimatorOf(enemy)) animator->SetTrigger("Hit");
    // Provokes the enemy: a patrolling one starts its chase from this, unless the player is in the
    // safe zone.
    enemy.Target = game->Player;
    scene().Module<engine::Haptics>().Pulse();
    KnockBack(enemy);
    const engine::Ref<Damageble>& health = enemy.Damageble();
    // The kill is foreseen, not observed: Health 12 against 15 leaves -3, so the enemy leaves the
    // queue and the next target is chosen before the damage is sent.
    if (health && health->Health - damage <= 0.0f) {
        RemoveTargetInQueue(&enemy);
        if (!targets.empty())
            SetTarget();
        else
            StopAttack();
    }
    // Comes last because its listeners may destroy the enemy, and everything above still needs it.
    onDealEnemyDamageSignal->Dispatch(health, damage);
}

// The landing point is measured from the player and not from the enemy. With the player at the
// origin facing +z and a power of 3, the enemy lands at (0, 0, 3) wherever it stood.
void PlayerAttackSystem::KnockBack(Enemy& enemy) {
    const engine::Ref<Player>& hero = game->Player;
    if (!hero) return;
    const engine::Transform& from = hero->transform();
    engine::Vec3 to = from.position() + from.forward() * config->KnockPowerPerShoot();
    // Never into a wall or off the island: the nearest walkable point instead.
    if (const engine::NavWorld* world = scene().Module<engine::NavigationModule>().world()) {
        // With no walkable ground in reach there is no push at all. Returning here also leaves the
        // agent enabled, as nothing would switch it back on.
        const auto ground = world->NearestPointWithin(to, kGroundReach);
        if (!ground) return;
        to = *ground;
    }
    // The agent would hold the body where it was; it goes back on the navmesh where it lands.
    engine::Ref<engine::NavMeshAgent> agent;
    if (const auto& unit = enemy.UnitNavMesh()) agent = unit->Agent();
    // EnemyStateSystem's strike reads this as being in flight and waits for the agent to come
    // back.
    if (agent) agent->SetEnabled(false);
    auto& tweens = scene().Module<engine::TweenManager>();
    // A push still under way is dropped so that two tweens don't pull at one body. The new tween's
    // end then switches the agent on for both.
    tweens.Kill(enemy.transform());
    // The agent is captured as a Ref and tested, because the enemy may be gone before the half
    // second is over.
    tweens.Move(enemy.gameObject(), to, kKnockSeconds).OnComplete([agent] {
        if (agent) agent->SetEnabled(true);
    });
}
