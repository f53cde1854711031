/*
 * Runs each enemy as a chain of routines that hand over to one another. The spawn signal starts a
 * patrol, and a Target outside the safe zone turns it into a chase. The chase ends in a strike or
 * falls back to patrol, and a strike goes back to the chase. The routines share the enemy's
 * Target, which DealDamage also clears when a blow will kill. DealDamage is called by the attack
 * animation's event and not by the strike routine, so the two meet only through the enemy and the
 * animator.
 */
#include "combat/EnemyStateSystem.h"

#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/Present.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/signals/OnEnemySpawnedAndSetPatrolStateSignal.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/signal/SignalHub.h"

namespace {

constexpr const char* kHotTrigger = "Hot Trigger";
// Points are drawn in a square around the origin: 4 each way gives a field of 8 by 8 units.
constexpr float kPatrolHalfSize = 4.0f;
constexpr float kStuckStep = 0.6f;     // squared distance a frame that counts as standing
constexpr float kStuckSeconds = 2.0f;  // standing this long draws a new point
// Being squared, 1.5 means about 1.22 units from the point.
constexpr float kArrived = 1.5f;       // squared horizontal distance

// Null when the enemy has no UnitNavMesh or that has no agent. The raw pointer is for use at once;
// a state that waits keeps an engine::Ref instead.
engine::NavMeshAgent* AgentOf(const Enemy& enemy) {
    const auto& unit = enemy.UnitNavMesh();
    return unit ? unit->Agent().get() : nullptr;
}

engine::Animator* AnimatorOf(const Enemy& enemy) {
    const auto& unit = enemy.UnitNavMesh();
    return unit ? unit->Animator().get() : nullptr;
}

void SetMove(const Enemy& enemy, float move) {
    if (engine::Animator* animator = AnimatorOf(enemy)) animator->SetFloat("Move", move);
}

void SetAttack(const Enemy& enemy, int attack) {
    if (engine::Animator* animator = AnimatorOf(enemy)) animator->SetInteger("Attack", attack);
}

// Target outlives a visit to the light: a patrolling enemy may still have one, and the chase
// starts again as soon as that player leaves the safe zone.
bool Chases(const Enemy& enemy) {
    return enemy.Target && !enemy.Target->InSafeZone;
}

float SquaredLength(const engine::Vec3& v) {
    return glm::dot(v, v);
}

}  // namespace

void EnemyStateSystem::OnInit() {
    auto& hub = scene().Module<engine::SignalHub>();
    onDealEnemyDamageSignal = &hub.Get<OnDealEnemyDamageSignal>();
    hub.Get<OnEnemySpawnedAndSetPatrolStateSignal>().AddListener(
        engine::WhileAlive(this, &EnemyStateSystem::SetPatrolState));
}

// Meant to run once per enemy. Each call hooks DealDamage to the attack event and starts another
// patrol routine, so a second call would leave two chains steering one body.
void EnemyStateSystem::SetPatrolState(engine::Ref<Enemy> enemy) {
    if (!enemy) return;
    if (const auto& listener = enemy->EnemyAttackAnimationListener)
        listener->OnAnimationEventPlayed.Add(
            engine::WhileAlive(this, &EnemyStateSystem::DealDamage));
    Enter(PatrolState(enemy));
}

// Does not end the calling state. The caller must co_return straight after, or both states would
// go on driving the enemy.
void EnemyStateSystem::Enter(engine::Routine state) {
    engine::StartRoutine(*this, std::move(state));
}

// Walks at a third of the agent's speed from one drawn point to the next until the enemy has
// someone to chase.
engine::Routine EnemyStateSystem::PatrolState(engine::Ref<Enemy> enemy) {
    if (!enemy) co_return;
    enemy->StateName = "PatrolState";
    SetMove(*enemy, 1.0f);
    engine::NavMeshAgent* agent = AgentOf(*enemy);
    const engine::Ref<engine::NavMeshAgent> agentRef(agent);
    // Read before the patrol slows the agent and put back when the chase begins. Without that the
    // next patrol would take the slowed speed as its base: 6 would become 2, then 0.67.
    const float baseSpeed = agent ? agent->speed : 0.0f;
    enemy->TimeStayOnPositionPassed = 0.0f;
    engine::Vec3 reference = enemy->transform().position();
    engine::Vec3 point = DrawPatrolPoint(*enemy, false);
    // Asking again for the same point would only make the agent plan its path again.
    std::optional<engine::Vec3> asked;
    while (true) {
        co_await engine::EndOfFrame{};
        // The enemy may have been destroyed during the wait, so this comes before any use of it
        // after each resume.
        if (!combat::Present(enemy)) co_return;
        if (Chases(*enemy)) {
            if (agentRef) agentRef->speed = baseSpeed;
            Enter(FollowTargetState(enemy));
            co_return;
        }
        if (agentRef) {
            agentRef->speed = baseSpeed / 3.0f;
            // An empty asked differs from any point, so a refused SetDestination is tried again
            // next frame. An agent that has lost its destination is asked again too, even for the
            // same point.
            if (asked != point || !agentRef->hasDestination())
                asked = agentRef->SetDestination(point) ? std::optional(point) : std::nullopt;
        }
        const engine::Vec3 here = enemy->transform().position();
        if (SquaredLength(reference - here) <= kStuckStep)
            enemy->TimeStayOnPositionPassed += scene().time().deltaTime;
        else
            enemy->TimeStayOnPositionPassed = 0.0f;
        // Moves along every frame, so the test above measures one frame's step and not the way
        // from where the patrol began.
        reference = here;
        const engine::Vec3 apart = here - point;
        // Height is left out, because a drawn point has the origin's height and not the ground's.
        // Being 1 off in x and 0.5 in z gives 1.25, which counts as arrived. The timer is the way
        // out for a point that is never reached.
        if (apart.x * apart.x + apart.z * apart.z < kArrived ||
            enemy->TimeStayOnPositionPassed > kStuckSeconds) {
            point = DrawPatrolPoint(*enemy, true);
            // Without the reset the timer would still be over its limit next frame and throw the
            // new point away.
            enemy->TimeStayOnPositionPassed = 0.0f;
        }
    }
}

// Chases Target every frame, turning the body itself as well as steering the agent. It leaves for
// patrol when Target is gone or in the safe zone, and for the strike when the player is close.
engine::Routine EnemyStateSystem::FollowTargetState(engine::Ref<Enemy> enemy) {
    if (!enemy) co_return;
    enemy->StateName = "FollowTargetState";
    SetMove(*enemy, 1.0f);
    while (true) {
        // Stepping first at the end of this frame lets the animator see a strike's "Attack" 0
        // before the next strike sets it again.
        co_await engine::EndOfFrame{};
        if (!combat::Present(enemy)) co_return;
        if (!enemy->Target) {
            Enter(PatrolState(enemy));
            co_return;
        }
        const engine::Vec3 target = enemy->Target->transform().position();
        if (engine::NavMeshAgent* agent = AgentOf(*enemy)) agent->SetDestination(target);
        engine::Transform& body = enemy->transform();
        const engine::Vec3 along = target - body.position();
        // Standing on the target gives no direction to look along, so the rotation is left alone.
        // Otherwise the turn covers a fraction of the remaining angle: TurnSpeed 5 at 0.02 s is a
        // tenth of it.
        if (SquaredLength(along) > 1e-6f)
            body.SetRotation(engine::SlerpClamped(body.rotation(), engine::LookRotation(along),
                                                  enemy->TurnSpeed() * scene().time().deltaTime));
        // Target is kept here, so the patrol can pick the same player up again.
        if (enemy->Target->InSafeZone) {
            Enter(PatrolState(enemy));
            co_return;
        }
        const engine::Ref<Player>& hero = game->Player;
        // AttackDistance is compared with a squared length: a value of 4 means 2 units. The
        // distance is taken to game->Player, while the steering above follows Target.
        if (hero && SquaredLength(hero->transform().position() - body.position()) <=
                        enemy->AttackDistance()) {
            Enter(AttackTargetState(enemy));
            co_return;
        }
    }
}

// Holds the enemy still for one strike, then returns to the chase. It deals no damage itself; the
// animation's event calls DealDamage meanwhile.
engine::Routine EnemyStateSystem::AttackTargetState(engine::Ref<Enemy> enemy) {
    if (!enemy) co_return;
    enemy->StateName = "AttackTargetState";
    SetMove(*enemy, 0.0f);
    SetAttack(*enemy, 1);
    const engine::Ref<engine::NavMeshAgent> agent(AgentOf(*enemy));
    if (agent) agent->Stop();
    co_await engine::WaitSeconds{kStrikeSeconds};
    if (!combat::Present(enemy)) co_return;
    // A knock-back takes the agent off the navmesh while it flies.
    if (agent && !agent->enabled())
        co_await engine::WaitUntil([&agent] { return !agent || agent->enabled(); });
    // Checked again because the enemy may have died during the second wait.
    if (!combat::Present(enemy)) co_return;
    // Undoes the Stop above before the chase sets destinations again.
    if (agent) agent->Resume();
    SetAttack(*enemy, 0);
    SetMove(*enemy, 1.0f);
    Enter(FollowTargetState(enemy));
}

// With avoidHot false the first draw is taken as it is. Otherwise draws 0 to 15 are tested, and
// when the sixteenth is hot too the origin is returned untested.
engine::Vec3 EnemyStateSystem::DrawPatrolPoint(const Enemy& enemy, bool avoidHot) {
    auto& random = scene().random();
    for (int draw = 0;; ++draw) {
        const float x = random.RangeFloat(-kPatrolHalfSize, kPatrolHalfSize);
        const float z = random.RangeFloat(-kPatrolHalfSize, kPatrolHalfSize);
        const engine::Vec3 candidate = enemy.PatrolOriginPosition + engine::Vec3(x, 0.0f, z);
        if (!avoidHot || !NearHotTrigger(candidate)) return candidate;
        // Content without free ground near the spawner must not hang the frame.
        if (draw + 1 >= kMaxRedraws) return enemy.PatrolOriginPosition;
    }
}

bool EnemyStateSystem::NearHotTrigger(const engine::Vec3& point) const {
    return !scene()
                .Module<engine::PhysicsWorld>()
                .OverlapSphere(point, kHotClearance, kHotTrigger)
                .empty();
}

// Strikes the players around obj. The reach is PlayerAttackRadius, the same setting the player's
// own swing uses, so changing it changes both.
void EnemyStateSystem::DealDamage(engine::Ref<engine::GameObject> obj, engine::Ref<Enemy> enemy) {
    if (!obj || !combat::Present(enemy)) return;
    const auto found = scene().Module<engine::PhysicsWorld>().OverlapSphere(
        obj->transform().position(), config->PlayerAttackRadius());
    // Players are gathered before the first blow, because a dispatch may change the scene the
    // colliders belong to.
    std::vector<engine::Ref<Player>> struck;
    for (const engine::Collider* collider : found)
        if (Player* hero = collider->gameObject().GetComponent<Player>()) struck.emplace_back(hero);
    for (const engine::Ref<Player>& hero : struck) {
        // Tested before every blow and not once, since the dispatch of the previous one may have
        // changed any of this. PlayerDeathSystem keeps InputDisable set until the player is back,
        // so no blow lands on a fallen player.
        if (game->InputDisable) return;
        if (!hero || !enemy) return;
        const engine::Ref<Damageble>& health = hero->Damageble();
        if (!health) continue;
        // A blow that leaves exactly zero counts as a kill: Health 10 against AttackDamage 10.
        // With Target cleared, the chase finds nobody at its next step and goes back to patrol.
        if (health->Health - enemy->AttackDamage <= 0.0f) {
            // It turns away from the player it is about to kill.
            SetAttack(*enemy, 0);
            enemy->Target = nullptr;
        }
        onDealEnemyDamageSignal->Dispatch(health, enemy->AttackDamage);
    }
}
