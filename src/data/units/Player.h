#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPath.h"

namespace Corvel {
class CollisionListener;
}

class AnimationListener;
class Damageble;
class Miner;
class PickupListener;
class PosChecker;
class ToolPack;
class UnitNavMesh;

// The player character and its parts. The UI paths of its markers start at its object.
class Player final : public engine::Component, public engine::WorldUiOwner {
  public:
    // Stands in a lit zone.
    bool InSafeZone = false;

    const engine::Ref<::UnitNavMesh>& UnitNavMesh() const { return unitNavMesh_; }
    const engine::Ref<::PickupListener>& PickupListener() const { return pickupListener_; }
    const engine::Ref<Corvel::CollisionListener>& CombatListener() const { return combatListener_; }
    const engine::Ref<Corvel::CollisionListener>& InvateTrigger() const { return invateTrigger_; }
    const engine::Ref<Corvel::CollisionListener>& DarkEnemiesSpawnerTrigger() const {
        return darkEnemiesSpawnerTrigger_;
    }
    const engine::Ref<::AnimationListener>& AnimationListener() const { return animationListener_; }
    const engine::Ref<engine::GameObject>& Bag() const { return bag_; }
    const engine::Ref<engine::GameObject>& MaxCanvas() const { return maxCanvas_; }
    const engine::Ref<::PosChecker>& PosChecker() const { return posChecker_; }
    const engine::Ref<::Damageble>& Damageble() const { return damageble_; }
    const engine::Ref<::Miner>& Miner() const { return miner_; }
    const engine::Ref<ToolPack>& SwordHolder() const { return swordHolder_; }
    const engine::Ref<ToolPack>& AxeHolder() const { return axeHolder_; }
    const engine::Ref<ToolPack>& PickHolder() const { return pickHolder_; }
    // Where a collected backpack hangs.
    const engine::Ref<engine::GameObject>& Stack() const { return stack_; }

    // Where the level put the player, before any saved position moved it.
    const engine::Vec3& LevelStart() const { return levelStart_; }

    // Puts the player at `position` with its agent off the navmesh meanwhile, so that the agent
    // starts again from the new place rather than pulling back to the old one.
    void MoveTo(const engine::Vec3& position);

    static void Describe(engine::TypeBuilder<Player>& type);

  protected:
    void Awake() override;

  private:
    engine::Vec3 levelStart_{0.0f};
    engine::Ref<::UnitNavMesh> unitNavMesh_;
    engine::Ref<::PickupListener> pickupListener_;
    engine::Ref<Corvel::CollisionListener> combatListener_;
    engine::Ref<Corvel::CollisionListener> invateTrigger_;
    engine::Ref<Corvel::CollisionListener> darkEnemiesSpawnerTrigger_;
    engine::Ref<::AnimationListener> animationListener_;
    engine::Ref<engine::GameObject> bag_;
    engine::Ref<engine::GameObject> maxCanvas_;
    engine::Ref<::PosChecker> posChecker_;
    engine::Ref<::Damageble> damageble_;
    engine::Ref<::Miner> miner_;
    engine::Ref<ToolPack> swordHolder_;
    engine::Ref<ToolPack> axeHolder_;
    engine::Ref<ToolPack> pickHolder_;
    engine::Ref<engine::GameObject> stack_;
};
