/*
 * Runs lighthouse attacks as a set of routines. The timer picks a lighthouse, waits, spawns a wave
 * through EventActivate and sleeps until the game's shared list of wave enemies is empty.
 * CheckEnemies drops enemies from that list as they die; LoseLighthouse empties it at once when
 * the building falls. Each enemy runs its own state routine, walking to the lighthouse and then
 * striking it or fighting the player, and changes state through Enter. The lighthouse is damaged
 * inside its attack state, but the player is damaged by DealDamage, called from the animation
 * listener.
 */
#include "lighthouses/defense/DefenseLighthouseEventSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "construction/BuildingSystem.h"
#include "construction/RepairPrice.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/save/QuestKind.h"
#include "data/signals/OnDealEnemyDamageSignal.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "data/units/FindPlayerTarget.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/SideArrowScreen.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/signal/SignalHub.h"
#include "framework/boot/Bootstrap.h"
#include "lighthouses/LighthouseLight.h"

struct DefenseLighthouseEventSystem::Choice {
    engine::Ref<Lighthouse> lighthouse;
    float distance = std::numeric_limits<float>::infinity();  // squared, to the player
};

namespace {

// Gone from the moment it is destroyed, not only once the frame has removed it.
bool Alive(const engine::Ref<Enemy>& enemy) {
    return enemy && !enemy->gameObject().destroyRequested();
}

// Spares the square root, so whatever is compared with it is a squared distance too: an offset of
// (3, 0, 4) gives 25, not 5.
float SquaredLength(const engine::Vec3& v) {
    return glm::dot(v, v);
}

engine::NavMeshAgent* AgentOf(const Enemy& enemy) {
    const auto& unit = enemy.UnitNavMesh();
    return unit ? unit->Agent().get() : nullptr;
}

void SetMove(const Enemy& enemy, float move) {
    if (const auto& unit = enemy.UnitNavMesh())
        if (const auto& animator = unit->Animator()) animator->SetFloat("Move", move);
}

// Attack is 1 while a blow plays and 0 between blows; without a unit or an animator nothing
// happens.
void SetAttack(const Enemy& enemy, int attack) {
    if (const auto& unit = enemy.UnitNavMesh())
        if (const auto& animator = unit->Animator()) animator->SetInteger("Attack", attack);
}

}  // namespace

// The damage signal is fetched before the timer starts, because DealDamage uses it without a null
// test. A missing BuildingSystem is only logged: attacks still run, without refreshing the repair
// price display.
void DefenseLighthouseEventSystem::OnInit() {
    if (Corvel::Bootstrap* root = Corvel::Bootstrap::Instance()) {
        try {
            buildingSystem = &root->GetSystem<BuildingSystem>();
        } catch (const std::out_of_range&) {
            scene().log().Error("DefenseLighthouseEventSystem: the scene has no BuildingSystem");
        }
    }
    onDealEnemyDamageSignal = &scene().Module<engine::SignalHub>().Get<OnDealEnemyDamageSignal>();
    engine::StartRoutine(*this, DefenseEventTimer());
}

// The stored value is a point in game time, so an end at 125.0 read at 122.5 gives 2.5. The clamp
// covers a read after the end has passed but before the timer has resumed and cleared it.
std::optional<float> DefenseLighthouseEventSystem::secondsToNext() const {
    if (!waitEndsAt_) return std::nullopt;
    return static_cast<float>(std::max(*waitEndsAt_ - scene().time().time, 0.0));
}

// The next cycle starts only once the wave list is empty, so this timer does not overlap two
// waves. Each continue leads back to the pause, which keeps the loop from spinning when there is
// nothing to attack.
engine::Routine DefenseLighthouseEventSystem::DefenseEventTimer() {
    while (true) {
        waitEndsAt_ = scene().time().time + kPauseSeconds;
        co_await engine::WaitSeconds{kPauseSeconds};
        waitEndsAt_.reset();
        const Choice first = Nearest(std::numeric_limits<float>::infinity());
        if (!first.lighthouse) continue;

        if (player->DefenceLigthhouseTutorialCompleted) {
            const float wait = scene().random().RangeFloat(config->RateEventTimeMinimum(),
                                                           config->RateEventTimeMaximum());
            waitEndsAt_ = scene().time().time + wait;
            co_await engine::WaitSeconds{wait};
            waitEndsAt_.reset();
        } else {
            // The first attack belongs to the tutorial: it waits for the defense quest.
            co_await engine::WaitUntil([this] { return QuestGateOpen(); });
        }

        // The player may have walked on meanwhile.
        const Choice nearer = Nearest(first.distance);
        // The second search is limited to the first choice's distance. With a first choice 10
        // units away the limit is 100: a lighthouse now 6 units away (36) replaces it, and if none
        // is under 100 the first one stays.
        const engine::Ref<Lighthouse> chosen =
            nearer.lighthouse ? nearer.lighthouse : first.lighthouse;
        if (!chosen) continue;
        EventActivate(chosen);
        co_await engine::WaitUntil([this] { return game->EnemiesInAttackLighthouseEvent.empty(); });
    }
}

// The limit doubles as the starting best, so one comparison enforces both, and infinity means no
// limit. On a tie the earlier lighthouse in the level's list stays.
DefenseLighthouseEventSystem::Choice DefenseLighthouseEventSystem::Nearest(float within) const {
    Choice best{{}, within};
    if (!game->Level || !game->Player) return best;
    const engine::Vec3 at = game->Player->transform().position();
    for (const auto& lighthouse : game->Level->Lighthouse()) {
        if (!lighthouse || lighthouse->IsMain()) continue;
        const auto& building = lighthouse->Building();
        if (!building || !building->Activate) continue;
        const float distance = SquaredLength(lighthouse->transform().position() - at);
        if (distance < best.distance) best = {lighthouse, distance};
    }
    return best;
}

bool DefenseLighthouseEventSystem::QuestGateOpen() const {
    const auto& quest = player->QuestSave;
    return quest && !quest->PreDiscription.empty() &&
           quest->Index == static_cast<std::int32_t>(Corvel::QuestKind::DefendLighthouse);
}

// Enemies are created first, since there may be none, for example without a prefab; then nothing
// is marked as attacked and the timer returns to its pause. attacked_ is set before CheckEnemies
// starts because that routine clears it at the end.
void DefenseLighthouseEventSystem::EventActivate(engine::Ref<Lighthouse> lighthouse) {
    if (!lighthouse) return;
    CreateEnemies(*lighthouse);
    const auto& wave = game->EnemiesInAttackLighthouseEvent;
    if (wave.empty()) return;
    attacked_ = lighthouse;
    engine::StartRoutine(*this, CheckEnemies());
    if (const auto& arrow = game->DefenseArrow) arrow->target = &wave.front()->gameObject();
}

// Steps from the lighthouse away from the player, at the lighthouse's own height. With the
// lighthouse at x = 10, the player at x = 4 and a distance of 20, the direction to the player is
// -1 and the wave appears at x = 30. Without a player, or with one on the same point, the spawn
// point is the lighthouse itself.
engine::Vec3 DefenseLighthouseEventSystem::GetSpawnPoint(const Lighthouse& lighthouse) const {
    const engine::Vec3 at = lighthouse.transform().position();
    const engine::Vec3 d =
        game->Player ? game->Player->transform().position() - at : engine::Vec3(0.0f);
    const float length = glm::length(d);
    const engine::Vec3 n = length > 1e-5f ? d / length : engine::Vec3(0.0f);
    const float away = config->SpawnDistanceToLighthouse();
    return {at.x - n.x * away, at.y, at.z - n.z * away};
}

void DefenseLighthouseEventSystem::CreateEnemies(Lighthouse& lighthouse) {
    engine::Resources* content = scene().Module<engine::ContentAccess>().resources();
    if (!content || config->EnemyInWavePrefab().empty() || !game->Level) return;
    const auto& all = game->Level->Lighthouse();
    // The place in the level's list sets the wave's strength. With a base health of 100 and 20 per
    // lighthouse, the first gets 100 and the third, index 2, gets 140, so reordering the list
    // changes the difficulty.
    const auto index = static_cast<float>(
        std::find(all.begin(), all.end(), engine::Ref<Lighthouse>(&lighthouse)) - all.begin());
    const float health = config->EnemiesInAttackWaveHealthBase() +
                         config->EnemiesInAttackWaveHealthEffectMultiplyPerLighthouse() * index;
    const float damage =
        config->EnemiesInAttackWaveAttackDamageBase() +
        config->EnemiesInAttackWaveAttackDamageEffectMultiplyPerLighthouse() * index;
    // All on one spot: the crowd spreads them as they walk.
    const engine::Vec3 spawn = GetSpawnPoint(lighthouse);
    for (std::int32_t n = 0; n < config->EnemiesInAttackEvent(); ++n) {
        engine::GameObject& object = content->Instantiate(scene(), config->EnemyInWavePrefab(),
                                                          nullptr, {spawn, engine::IdentityQuat()});
        Enemy* enemy = object.GetComponent<Enemy>();
        if (!enemy) {
            scene().Destroy(object);
            continue;
        }
        if (const auto& unit = enemy->UnitNavMesh()) {
            unit->Activate();
            if (const auto& body = unit->Animator())
                if (auto* listener =
                        body->gameObject().GetComponent<EnemyAttackAnimationListener>())
                    enemy->EnemyAttackAnimationListener = listener;
        }
        enemy->LightResistance = true;
        AttachTargetHandlers(*enemy);
        if (const auto& life = enemy->Damageble()) {
            life->Health = health;
            life->HealthMaximum = health;
        }
        // Set before MovingEnemy starts: that routine ends at once for an enemy without a
        // lighthouse target.
        enemy->LighthouseTarget = &lighthouse;
        enemy->AttackDamage = damage;
        if (const auto& listener = enemy->EnemyAttackAnimationListener)
            listener->OnAnimationEventPlayed.Add(
                engine::WhileAlive(this, &DefenseLighthouseEventSystem::DealDamage));
        const engine::Ref<Enemy> handle(enemy);
        game->EnemiesInAttackLighthouseEvent.push_back(handle);
        Enter(handle, MovingEnemy(handle));
    }
}

// TargetStayIn shares the handler of OnFindTarget, so a target that DealDamage has cleared can be
// set again while the player stays in sight. The handlers capture nothing and so do not depend on
// this system's lifetime.
void DefenseLighthouseEventSystem::AttachTargetHandlers(Enemy& enemy) {
    const auto& sight = enemy.FindPlayerTarget;
    if (!sight) return;
    // Unlike the island's own enemies they notice the player whatever the input does.
    auto found = [](engine::Ref<Player> target, engine::Ref<Enemy> owner) {
        if (owner) owner->Target = target;
    };
    sight->OnFindTarget.Add(found);
    sight->TargetStayIn.Add(found);
    sight->OnLostTarget.Add([](engine::Ref<Enemy> owner) {
        if (owner) owner->Target = nullptr;
    });
}

void DefenseLighthouseEventSystem::Enter(const engine::Ref<Enemy>& enemy, engine::Routine state) {
    // Run by the enemy itself: once it is destroyed its state never takes another step.
    if (Alive(enemy)) engine::StartRoutine(*enemy, std::move(state));
}

// Looks at one living enemy per frame, so a pass over five takes five frames, while dead ones are
// dropped without a wait. The index is checked against the size again after each frame because
// LoseLighthouse may have emptied the list in between.
engine::Routine DefenseLighthouseEventSystem::CheckEnemies() {
    auto& wave = game->EnemiesInAttackLighthouseEvent;
    const engine::Ref<Lighthouse> lighthouse =
        !wave.empty() && wave.front() ? wave.front()->LighthouseTarget : engine::Ref<Lighthouse>();
    const engine::Ref<Building> building =
        lighthouse ? lighthouse->Building() : engine::Ref<Building>();
    while (!wave.empty() && !(building && building->Health == 0.0f)) {
        for (std::size_t i = 0; i < wave.size();) {
            if (!Alive(wave[i])) {
                wave.erase(wave.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
            co_await engine::NextFrame{};
        }
    }
    // Lost or defended, the event is over; either counts for the defense quest.
    Corvel::CreditQuest(*player, Corvel::QuestKind::DefendLighthouse);
    attacked_ = nullptr;
}

// The player is ignored on the march: Target is read only on arrival, where it decides between the
// two attack states.
engine::Routine DefenseLighthouseEventSystem::MovingEnemy(engine::Ref<Enemy> enemy) {
    const engine::Ref<engine::NavMeshAgent> agent(enemy ? AgentOf(*enemy) : nullptr);
    // Asking again for the same point would only make the agent plan its path again.
    std::optional<engine::Vec3> asked;
    if (Alive(enemy)) enemy->StateName = "MovingEnemy";
    while (Alive(enemy) && enemy->LighthouseTarget) {
        const engine::Vec3 goal = enemy->LighthouseTarget->transform().position();
        if (agent && (asked != goal || !agent->hasDestination()))
            asked = agent->SetDestination(goal) ? std::optional(goal) : std::nullopt;
        SetMove(*enemy, 1.0f);
        // The left side is a squared distance, so the setting acts as one as well: 9 means 3
        // units.
        if (SquaredLength(goal - enemy->transform().position()) <
            config->EnemiesInWaveAttackDistance()) {
            Enter(enemy, enemy->Target ? AttackPlayer(enemy) : AttackLightHouse(enemy));
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Blows repeat until the enemy has a target, is gone, or the building falls. The game is saved
// when an attacker turns to the player or the lighthouse is lost, not after each blow.
engine::Routine DefenseLighthouseEventSystem::AttackLightHouse(engine::Ref<Enemy> enemy) {
    const engine::Ref<Lighthouse> lighthouse =
        enemy ? enemy->LighthouseTarget : engine::Ref<Lighthouse>();
    while (true) {
        if (!Alive(enemy) || enemy->Target) {
            Enter(enemy, AttackPlayer(enemy));
            Save();
            co_return;
        }
        if (!lighthouse || !lighthouse->Building()) co_return;
        enemy->StateName = "AttackLightHouse";
        Building& building = *lighthouse->Building();
        SetAttack(*enemy, 1);
        // Clamped to exactly zero, because the loss test below and CheckEnemies both compare with
        // 0.0f: 30 health under blows of 12 goes 18, 6, 0.
        building.Health = std::max(building.Health - enemy->AttackDamage, 0.0f);
        if (const auto& smoke = lighthouse->SmokeEffect())
            if (!smoke->activeSelf() && building.Health != building.HealthMax)
                smoke->SetActive(true);
        const std::int32_t id = building.BuildingUpgradsHolder()->BuildID();
        for (const auto& holder : player->BuildingUpgradsHolders)
            if (holder && holder->BuildID() == id)
                holder->BuildingUpgradeLevelSave->Health = building.Health;
        // Kept in step for whoever reads the building's own copy while the game runs.
        building.BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Health = building.Health;
        SetRepairPrice(building, config->ResourcePercentByPriceRepair());
        if (buildingSystem) buildingSystem->UpdatePriceUI(building);

        if (building.Health == 0.0f) {
            LoseLighthouse(*lighthouse);
            Save();
            co_return;
        }
        co_await engine::WaitSeconds{kBlowSeconds};
        if (Alive(enemy)) SetAttack(*enemy, 0);
        co_await engine::WaitSeconds{kRestSeconds};
    }
}

// Clearing Activate takes the lighthouse out of Nearest's choices. Emptying the wave list is what
// ends CheckEnemies and lets the timer go on.
void DefenseLighthouseEventSystem::LoseLighthouse(Lighthouse& lighthouse) {
    LighthouseLight::DisableLightHouse(lighthouse);
    Building& building = *lighthouse.Building();
    if (building.BrokenBuildingVisual) building.BrokenBuildingVisual->SetActive(true);
    if (building.CurrentBuildingVisual) building.CurrentBuildingVisual->SetActive(false);
    building.Activate = false;
    // Their routines see them gone at their next step; each is destroyed once, from the list.
    auto& wave = game->EnemiesInAttackLighthouseEvent;
    const std::vector<engine::Ref<Enemy>> gone = std::exchange(wave, {});
    for (const auto& enemy : gone)
        if (Alive(enemy)) scene().Destroy(enemy->gameObject());
}

// The enemy chases its Target but strikes by the squared distance to the game's player. This
// routine only plays the strike; the damage is dealt in DealDamage. When the target is lost the
// enemy goes back to MovingEnemy, and so to the lighthouse.
engine::Routine DefenseLighthouseEventSystem::AttackPlayer(engine::Ref<Enemy> enemy) {
    if (!Alive(enemy) || !enemy->Target) co_return;
    enemy->StateName = "AttackPlayer";
    SetMove(*enemy, 1.0f);
    const engine::Ref<engine::NavMeshAgent> agent(AgentOf(*enemy));
    while (true) {
        if (!Alive(enemy) || !enemy->Target || !agent) {
            // Without an agent it could not leave the lighthouse: a frame apart, not in a loop.
            if (Alive(enemy) && !agent) co_await engine::NextFrame{};
            Enter(enemy, MovingEnemy(enemy));
            co_return;
        }
        engine::Transform& body = enemy->transform();
        const engine::Vec3 target = enemy->Target->transform().position();
        agent->SetDestination(target);
        const engine::Vec3 along = target - body.position();
        // A near-zero offset has no direction to face, so the turn is skipped. With a TurnSpeed of
        // 5 and a frame of 0.02 s the body covers a tenth of the remaining turn.
        if (SquaredLength(along) > 1e-6f)
            body.SetRotation(engine::SlerpClamped(body.rotation(), engine::LookRotation(along),
                                                  enemy->TurnSpeed() * scene().time().deltaTime));
        SetMove(*enemy, 1.0f);
        const engine::Ref<Player>& hero = game->Player;
        if (hero && SquaredLength(hero->transform().position() - body.position()) <=
                        enemy->AttackDistance()) {
            SetAttack(*enemy, 1);
            // The agent stands still for the 0.55 s of the strike and is released afterwards. The
            // enemy can die during that wait, hence the new Alive test before it is touched.
            agent->Stop();
            co_await engine::WaitSeconds{kStrikeSeconds};
            if (Alive(enemy)) {
                if (agent) agent->Resume();
                SetAttack(*enemy, 0);
                SetMove(*enemy, 1.0f);
                co_await engine::WaitSeconds{kRecoverSeconds};
            }
        }
        co_await engine::NextFrame{};
    }
}

// Players are gathered first and damaged afterwards, so the signal's handlers run only when the
// physics result is no longer being read. A destroyed attacker ends the loop, while a player
// without health is skipped.
void DefenseLighthouseEventSystem::DealDamage(engine::Ref<engine::GameObject> obj,
                                              engine::Ref<Enemy> enemy) {
    if (!obj || !Alive(enemy)) return;
    std::vector<engine::Ref<Player>> struck;
    for (const engine::Collider* collider : scene().Module<engine::PhysicsWorld>().OverlapSphere(
             obj->transform().position(), config->PlayerAttackRadius()))
        if (Player* hero = collider->gameObject().GetComponent<Player>()) struck.emplace_back(hero);
    // No input test: a wave strikes even while the player is held still.
    for (const engine::Ref<Player>& hero : struck) {
        if (!hero || !Alive(enemy)) return;
        const engine::Ref<Damageble>& health = hero->Damageble();
        if (!health) continue;
        // Tested before the damage goes out: 10 health against 12 damage gives -2, so the blow
        // counts as fatal, as does exactly 0. With Target dropped, AttackPlayer hands over to
        // MovingEnemy at its next check, unless the sight handler has set it again.
        if (health->Health - enemy->AttackDamage <= 0.0f) {
            SetAttack(*enemy, 0);
            enemy->Target = nullptr;
        }
        onDealEnemyDamageSignal->Dispatch(health, enemy->AttackDamage);
    }
}

void DefenseLighthouseEventSystem::Save() const {
    if (Corvel::Bootstrap* root = Corvel::Bootstrap::Instance()) root->SaveGame();
}
