/*
 * Builds enemies at the level's spawners, at the start, after a death and on request from the
 * darkness system. StartUp and Respawn are routines that wait and then call SpawnEnemy, while
 * DarknesSpawn is called directly; both ways lead to Build, which creates, dresses and configures
 * the enemy and announces it by signal. OnEnemyDeathSignal closes the loop by starting a Respawn
 * for the spawner it carries. Spawners can vanish during the waits, so they are passed as handles
 * and checked again before use.
 */
#include "combat/EnemySpawnerSystem.h"

#include <glm/geometric.hpp>

#include "combat/Present.h"
#include "data/GameData.h"
#include "data/signals/OnEnemyDeathSignal.h"
#include "data/signals/OnEnemySpawnedAndSetPatrolStateSignal.h"
#include "data/units/Damageble.h"
#include "data/units/Enemy.h"
#include "data/units/EnemyAttackAnimationListener.h"
#include "data/units/EnemySpawner.h"
#include "data/units/FindPlayerTarget.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Level.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/signal/SignalHub.h"

void EnemySpawnerSystem::OnInit() {
    spawners.clear();
    if (game->Level) spawners = game->Level->EnemySpawners();
    auto& hub = scene().Module<engine::SignalHub>();
    onEnemySpawnedAndSetPatrolStateSignal = &hub.Get<OnEnemySpawnedAndSetPatrolStateSignal>();
    hub.Get<OnEnemyDeathSignal>().AddListener(
        engine::WhileAlive(this, &EnemySpawnerSystem::OnEnemyDeath));
    engine::StartRoutine(*this, StartUp());
}

engine::Routine EnemySpawnerSystem::StartUp() {
    co_await engine::WaitSeconds{kStartDelay};
    // A copy: a light may still take a spawner while the enemies are built.
    const std::vector<engine::Ref<EnemySpawner>> all = spawners;
    for (const auto& spawner : all)
        if (combat::Present(spawner)) SpawnEnemy(spawner);
}

// The new enemy becomes the spawner's EnemyCurrent, unlike one made by DarknesSpawn.
engine::Ref<Enemy> EnemySpawnerSystem::SpawnEnemy(engine::Ref<EnemySpawner> spawner) {
    if (!combat::Present(spawner)) return {};
    return Build(*spawner);
}

engine::Ref<Enemy> EnemySpawnerSystem::DarknesSpawn(engine::Ref<EnemySpawner> spawner) {
    if (!combat::Present(spawner)) return {};
    // Build overwrites EnemyCurrent, so the regular enemy is put back afterwards and the extra one
    // is known only through the returned handle.
    const engine::Ref<Enemy> previous = spawner->EnemyCurrent;
    engine::Ref<Enemy> enemy = Build(*spawner);
    spawner->EnemyCurrent = previous;
    return enemy;
}

engine::Ref<Enemy> EnemySpawnerSystem::Build(EnemySpawner& spawner) {
    engine::Resources* content = scene().Module<engine::ContentAccess>().resources();
    // An empty handle tells the caller that nothing was built; DarkSpawnerEnemy then adds no entry
    // to its list.
    if (!content || spawner.EnemyPrefab().empty()) return {};
    const engine::Vec3 at = spawner.transform().position();
    engine::GameObject& object =
        content->Instantiate(scene(), spawner.EnemyPrefab(), nullptr, {at, engine::IdentityQuat()});
    Enemy* enemy = object.GetComponent<Enemy>();
    // A prefab without an Enemy component is of no use here, so the fresh object is removed again
    // instead of being left in the scene.
    if (!enemy) {
        scene().Destroy(object);
        return {};
    }
    spawner.EnemyCurrent = enemy;
    enemy->EnemySpawner = &spawner;
    Dress(*enemy, spawner);
    if (const auto& unit = enemy->UnitNavMesh()) {
        unit->Activate();
        // The attack listener is looked up on the animator's object, which need not be the enemy's
        // root object.
        if (const auto& body = unit->Animator())
            if (auto* listener = body->gameObject().GetComponent<EnemyAttackAnimationListener>())
                enemy->EnemyAttackAnimationListener = listener;
    }
    enemy->PatrolOriginPosition = at;
    enemy->DropItems = spawner.DropItemsOnSpawn();
    AttachTargetHandlers(*enemy);
    if (const auto& health = enemy->Damageble()) {
        // Current and maximum health start equal, so the first hit is measured against a full bar:
        // 40 gives 40 of 40.
        health->Health = spawner.EnemyMaxHealth();
        health->HealthMaximum = spawner.EnemyMaxHealth();
    }
    enemy->AttackDamage = spawner.EnemyDamage();
    engine::Ref<Enemy> handle(enemy);
    // Sent last, so listeners receive an enemy whose patrol origin, drops, target handlers, health
    // and damage are already set.
    onEnemySpawnedAndSetPatrolStateSignal->Dispatch(handle);
    return handle;
}

void EnemySpawnerSystem::Dress(Enemy& enemy, const EnemySpawner& spawner) const {
    const auto& skin = enemy.SkinnedMeshRenderer();
    if (!skin) return;
    // Any biome other than Biome1 and Biome2 gets biome3Mat. An empty material name leaves the
    // prefab's look unchanged.
    const engine::MaterialName& material = spawner.Biome() == Biome::Biome1   ? biome1Mat
                                           : spawner.Biome() == Biome::Biome2 ? biome2Mat
                                                                              : biome3Mat;
    if (material.name.empty()) return;
    // The skin is what the first part of the bodies wears; eyes, horns and armour keep theirs.
    const auto renderers = skin->GetComponentsInChildren<engine::MeshRenderer>(true);
    if (renderers.empty()) return;
    // Must be a copy: the loop changes the first renderer's material, and a reference would then
    // compare the rest with the new name. With skin, eye, skin, both skins change and the eye
    // stays.
    const std::string original = renderers.front()->material.name;
    for (engine::MeshRenderer* renderer : renderers)
        if (renderer->material.name == original) renderer->SetMaterial(material.name);
}

void EnemySpawnerSystem::AttachTargetHandlers(Enemy& enemy) {
    const auto& sight = enemy.FindPlayerTarget;
    if (!sight) return;
    // The handlers share ownership of the game data and capture nothing of this system, so they
    // don't depend on its lifetime.
    std::shared_ptr<Corvel::GameData> shared = game;
    auto found = [shared](engine::Ref<Player> target, engine::Ref<Enemy> owner) {
        if (owner && !shared->InputDisable) owner->Target = target;
    };
    sight->OnFindTarget.Add(found);
    // The same handler also serves the stay event: a player found while InputDisable is set is
    // ignored at first and becomes the target on a later stay event, once input is back.
    sight->TargetStayIn.Add(found);
    // Losing the target is not tied to InputDisable, so an enemy lets go even while input is off.
    sight->OnLostTarget.Add([](engine::Ref<Enemy> owner) {
        if (owner) owner->Target = nullptr;
    });
}

void EnemySpawnerSystem::OnEnemyDeath(engine::Ref<EnemySpawner> spawner) {
    // The handle is empty when the dead enemy had no spawner or was already gone, and then nothing
    // respawns.
    if (!combat::Present(spawner)) return;
    engine::StartRoutine(*this, Respawn(spawner));
}

// The handle is taken by value so that the coroutine owns it; a reference could dangle after the
// first wait.
engine::Routine EnemySpawnerSystem::Respawn(engine::Ref<EnemySpawner> spawner) {
    co_await engine::WaitSeconds{spawner->SpawnTime()};
    const std::shared_ptr<Corvel::GameData> shared = game;
    // Also true when the spawner or the player is gone, so the routine can't wait forever;
    // SpawnEnemy then turns down a spawner that is no longer present. The comparison is strict: a
    // player at exactly kRespawnDistance still holds the respawn back.
    std::function<bool()> away = [spawner, shared] {
        if (!combat::Present(spawner)) return true;
        const engine::Ref<Player>& hero = shared->Player;
        if (!hero) return true;
        return glm::distance(hero->transform().position(), spawner->transform().position()) >
               kRespawnDistance;
    };
    co_await engine::WaitUntil(away);
    SpawnEnemy(spawner);
}
