/*
 * Adds extra enemies to spawners around the player in the dark and removes them again in the
 * light. The player's trigger moves a spawner between two lists, spawnerCreate while it is inside
 * and spawnerDestroy once it has left. Each frame InSafeZone picks one step: SpawnStep works
 * through the first list, DestroyStep through the second. Snapshots in remembered_ let DestroyStep
 * go on clearing the enemies of a spawner that no longer exists.
 */
#include "combat/DarkSpawnerEnemy.h"

#include <algorithm>
#include <stdexcept>

#include "combat/EnemySpawnerSystem.h"
#include "data/GameData.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Player.h"
#include "engine/core/Scene.h"
#include "framework/boot/Bootstrap.h"
#include "framework/utils/CollisionListener.h"

namespace {

template <class T>
auto Find(std::vector<engine::Ref<T>>& list, const T* item) {
    return std::find_if(list.begin(), list.end(),
                        [item](const engine::Ref<T>& entry) { return entry.get() == item; });
}

}  // namespace

void DarkSpawnerEnemy::OnInit() {
    if (auto* root = Corvel::Bootstrap::Instance()) {
        // GetSystem reports an absent system by throwing. After logging, the handle stays empty:
        // SpawnStep then creates nothing, while clearing still works.
        try {
            EnemySpawnerSystem = &root->GetSystem<::EnemySpawnerSystem>();
        } catch (const std::out_of_range&) {
            scene().log().Error("DarkSpawnerEnemy: the scene has no EnemySpawnerSystem");
        }
    }
    if (!game->Player || !game->Player->DarkEnemiesSpawnerTrigger()) {
        scene().log().Error("DarkSpawnerEnemy: the player has no darkness trigger");
        return;
    }
    Corvel::CollisionListener& trigger = *game->Player->DarkEnemiesSpawnerTrigger();
    // The trigger belongs to the player and may outlast this system, so the handlers hold a handle
    // and do nothing once it is dead.
    const engine::Ref<DarkSpawnerEnemy> self = this;
    trigger.TriggerEnterEvent.Add([self](engine::GameObject& obj) {
        if (self) self->DarkEnemiesSpawnerTrigger_CollisionEnterEvent(obj);
    });
    trigger.TriggetExitEvent.Add([self](engine::GameObject& obj) {
        if (self) self->DarkEnemiesSpawnerTrigger_CollisionExitEvent(obj);
    });
}

void DarkSpawnerEnemy::DarkEnemiesSpawnerTrigger_CollisionEnterEvent(engine::GameObject& obj) {
    EnemySpawner* spawner = obj.GetComponent<EnemySpawner>();
    if (!spawner) return;
    // Together with the exit handler this keeps a live spawner in at most one list, and there only
    // once, even if an enter event repeats.
    if (auto it = Find(spawnerDestroy, spawner); it != spawnerDestroy.end())
        spawnerDestroy.erase(it);
    if (Find(spawnerCreate, spawner) == spawnerCreate.end()) spawnerCreate.emplace_back(spawner);
}

void DarkSpawnerEnemy::DarkEnemiesSpawnerTrigger_CollisionExitEvent(engine::GameObject& obj) {
    EnemySpawner* spawner = obj.GetComponent<EnemySpawner>();
    if (!spawner) return;
    auto it = Find(spawnerCreate, spawner);
    // An exit with no matching enter is ignored, so only spawners that were really in range are
    // cleared.
    if (it == spawnerCreate.end()) return;
    spawnerCreate.erase(it);
    spawnerDestroy.emplace_back(spawner);
    // Taken now because DestroyStep may not run for a while: if the spawner is destroyed while the
    // player is still in the dark, this snapshot is all that leads to its enemies.
    Remember(*spawner);
}

void DarkSpawnerEnemy::OnUpdate() {
    if (!game->Player) return;
    const float deltaTime = scene().time().deltaTime;
    if (game->Player->InSafeZone)
        DestroyStep(deltaTime);
    else
        SpawnStep(deltaTime);
}

void DarkSpawnerEnemy::SpawnStep(float deltaTime) {
    for (std::size_t i = 0; i < spawnerCreate.size(); ++i) {
        const engine::Ref<EnemySpawner> spawner = spawnerCreate[i];
        if (!spawner) {
            // The entry moving into this place waits for the next frame.
            spawnerCreate.erase(spawnerCreate.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        spawner->TimePassedForDarknesSpawn += deltaTime;
        auto& enemies = spawner->DarnkensEnemies();
        // The size counts list entries, so a killed enemy still listed uses up a place. At the
        // limit the timer keeps running, and a freed place is filled on the next step once
        // TimeSpawn is exceeded.
        if (static_cast<std::int32_t>(enemies.size()) >= spawner->MaxEnemiesCount() ||
            spawner->TimePassedForDarknesSpawn <= TimeSpawn)
            continue;
        // Reset before the attempt, so a failed spawn also waits a full interval. With TimeSpawn 3
        // and frames of 0.5 s, the sixth frame reaches 3.0 and still waits; the seventh spawns,
        // and the surplus 0.5 is dropped.
        spawner->TimePassedForDarknesSpawn = 0.0f;
        if (!EnemySpawnerSystem) continue;
        if (const engine::Ref<Enemy> enemy = EnemySpawnerSystem->DarknesSpawn(spawner))
            enemies.push_back(enemy);
    }
}

void DarkSpawnerEnemy::DestroyStep(float deltaTime) {
    for (const auto& spawner : spawnerDestroy) {
        if (!spawner) {
            // The spawner is gone, so its own timer and list are too; the countdown carries on
            // from the values last remembered.
            Remembered& memory = Memory(spawner);
            memory.destroyTimer += deltaTime;
            if (!memory.enemies.empty() && memory.destroyTimer > TimeDestroy)
                ClearOne(memory.enemies);
            continue;
        }
        spawner->TimePassedForDarknesDestroy += deltaTime;
        // The timer is not reset here, so after the first removal one more enemy goes every frame.
        // With TimeDestroy 1.5 and frames of 0.5 s starting from zero, the first goes on the
        // fourth frame.
        if (!spawner->DarnkensEnemies().empty() &&
            spawner->TimePassedForDarknesDestroy > TimeDestroy) {
            spawner->TimePassedForDarknesSpawn = 0.0f;
            ClearOne(spawner->DarnkensEnemies());
        }
        Remember(*spawner);
    }
}

// Removes the oldest entry, as new ones are added at the back. The list must not be empty, which
// both callers check; a dead handle uses up one call without destroying anything.
void DarkSpawnerEnemy::ClearOne(std::vector<engine::Ref<Enemy>>& enemies) {
    const engine::Ref<Enemy> first = enemies.front();
    enemies.erase(enemies.begin());
    if (first) scene().Destroy(first->gameObject());
}

// Matches on the shared life object because dead handles can't be told apart by pointer. Holding
// it in the record also keeps its address from being reused. The returned reference lasts only
// until a later call adds a record and the vector reallocates.
DarkSpawnerEnemy::Remembered& DarkSpawnerEnemy::Memory(const engine::Ref<EnemySpawner>& spawner) {
    const auto& life = spawner.life();
    auto it = std::find_if(remembered_.begin(), remembered_.end(),
                           [&life](const Remembered& r) { return r.life == life; });
    if (it != remembered_.end()) return *it;
    remembered_.push_back({life, {}, 0.0f});
    return remembered_.back();
}

void DarkSpawnerEnemy::Remember(EnemySpawner& spawner) {
    const engine::Ref<EnemySpawner> ref(spawner);
    Remembered& memory = Memory(ref);
    memory.enemies = spawner.DarnkensEnemies();
    memory.destroyTimer = spawner.TimePassedForDarknesDestroy;
}
