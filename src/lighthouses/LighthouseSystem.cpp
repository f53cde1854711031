/*
 * Ties the trigger volume of each lighthouse to the state of whatever crosses its edge. Enemies
 * without light resistance are flagged and put on the game's shared list while inside, spawners
 * are destroyed on entry, and the player's crossings set InSafeZone and dispatch the light switch.
 * Start-up also hides the objects attached to lighthouses whose saved level is 0.
 */
#include "lighthouses/LighthouseSystem.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/signals/SwitchLightSignal.h"
#include "data/units/Enemy.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Player.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/signal/SignalHub.h"
#include "framework/utils/CollisionListener.h"
#include "lighthouses/LighthouseLight.h"

void LighthouseSystem::OnInit() {
    // Fetched before any listener is added, because both trigger handlers use the pointer without
    // testing it.
    switchLightSignal = &scene().Module<engine::SignalHub>().Get<SwitchLightSignal>();
    for (const auto& lighthouse : game->Level->Lighthouse()) {
        if (!lighthouse) continue;
        if (const auto& listener = lighthouse->collider()) {
            listener->TriggerEnterEvent.Add(
                engine::WhileAlive(this, &LighthouseSystem::PlayerInSafeZone));
            listener->TriggetExitEvent.Add(
                engine::WhileAlive(this, &LighthouseSystem::PlayerOutSafeZone));
        }
        // Nothing in this system switches these objects on again.
        if (SavedLevel(*lighthouse) <= 0)
            for (const auto& hidden : lighthouse->HideOtherBuildings())
                if (hidden) hidden->SetActive(false);
    }
}

std::int32_t LighthouseSystem::SavedLevel(const Lighthouse& lighthouse) const {
    const std::int32_t id = LighthouseLight::BuildID(lighthouse);
    const auto& saves = player->BuildingUpgradeSaves;
    // BuildID gives 0 without a building, so the building is tested as well; otherwise such a
    // lighthouse would take the level of record 0. An ID outside the list or an empty record falls
    // back to the building's own level.
    if (lighthouse.Building() && id >= 0 && static_cast<std::size_t>(id) < saves.size() &&
        saves[static_cast<std::size_t>(id)])
        return saves[static_cast<std::size_t>(id)]->Level;
    return LighthouseLight::Level(lighthouse);
}

void LighthouseSystem::PlayerInSafeZone(engine::GameObject& node) {
    Enemy* enemy = node.GetComponent<Enemy>();
    // A light-resistant enemy fails this test and goes on to the spawner and player checks, so it
    // is neither listed nor flagged.
    if (enemy && !enemy->LightResistance) {
        game->EnemiesInLighhouseZone.emplace_back(enemy);
        enemy->InLightHouseZone = true;
    } else if (EnemySpawner* spawner = node.GetComponent<EnemySpawner>()) {
        scene().Destroy(spawner->gameObject());
    } else if (Player* safe = node.GetComponent<Player>()) {
        // The signal's value means night, so entering sends false and leaving sends true.
        switchLightSignal->Dispatch(false);
        safe->InSafeZone = true;
    }
}

void LighthouseSystem::PlayerOutSafeZone(engine::GameObject& node) {
    if (Enemy* enemy = node.GetComponent<Enemy>()) {
        auto& burning = game->EnemiesInLighhouseZone;
        auto it = std::find_if(burning.begin(), burning.end(),
                               [enemy](const engine::Ref<Enemy>& e) { return e.get() == enemy; });
        // An enemy that was never listed, such as a resistant one, is simply not found; clearing
        // its flag changes nothing.
        if (it != burning.end()) burning.erase(it);
        enemy->InLightHouseZone = false;
    } else if (Player* safe = node.GetComponent<Player>()) {
        switchLightSignal->Dispatch(true);
        safe->InSafeZone = false;
    }
}
