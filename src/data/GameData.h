/*
 * Gathers the run-time state that systems share: references to scene objects, lists of active
 * helpers and enemies, inventory counts and player flags. It is mostly plain public data without
 * change notices, so a reader sees whatever was written last. Two small queries combine fields so
 * that callers apply the same test.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "data/Injectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// These classes live in the global namespace, so they are declared before Corvel is opened.
class JoystickMono;
class Level;
class Player;
class Enemy;
class Catapult;
class SideArrowScreen;
class Helper;
class ResourceSpot;

namespace Corvel {

// What the systems share while the game runs; rebuilt on every launch, never saved.
class GameData : public Injectable {
  public:
    engine::Ref<::JoystickMono> Joystick;
    // The member has the same name as its class, so the type is written with a leading :: to keep
    // the two apart.
    engine::Ref<::Level> Level;
    engine::Ref<::Player> Player;
    engine::Ref<Enemy> TargetEnemy;
    engine::Ref<::Catapult> Catapult;
    engine::Ref<SideArrowScreen> DefenseArrow;
    engine::Ref<engine::GameObject> ShopButton;
    engine::Ref<engine::GameObject> ShopWindow;
    engine::Ref<engine::GameObject> TutorFinguerOnButton;
    engine::Ref<engine::GameObject> TutorFinguerOnSell;
    engine::Ref<engine::GameObject> SwordUpgradeTutorFinguer;
    engine::Ref<engine::GameObject> InventoryUpgradeTutorFinguer;
    engine::Ref<engine::GameObject> Rays;
    std::vector<engine::Ref<Helper>> HelpersActive;
    std::vector<engine::Ref<Helper>> HelpersNotActive;
    std::vector<engine::Ref<Enemy>> EnemiesInLighhouseZone;
    std::vector<engine::Ref<Enemy>> EnemiesInAttackLighthouseEvent;
    std::vector<engine::Ref<::ResourceSpot>> ResourceSpot;
    std::vector<std::int32_t> Stack;
    // Fullness is tested with >=, so carrying 12 after the maximum drops to 10 still counts as
    // full.
    std::int32_t InventoryCurrentCapacity = 0;
    std::int32_t InventoryMaxCapacity = 0;
    float PlayerAttackDamage = 0.0f;
    float AxeSpeed = 0.0f;
    float PickSpeed = 0.0f;
    bool WoodPickupLock = false;
    bool InputDisable = false;
    bool PlayerIsDeath = false;
    bool PlayerInCombatState = false;
    bool PlayerInMineState = false;

    bool PlayerIsDeathOrInCombat() const { return PlayerIsDeath || PlayerInCombatState; }
    // A capacity of 0 with nothing carried counts as full.
    bool InventoryIsFull() const { return InventoryCurrentCapacity >= InventoryMaxCapacity; }
};

}  // namespace Corvel
