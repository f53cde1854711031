#pragma once

#include <cstdint>
#include <vector>

#include "data/units/HelperState.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPath.h"

class HelperBuilding;
class Miner;
class PickUpItem;
class ShakeRotater;
class UnitNavMesh;

// A helper of the island: waits to be invited, then mines and piles for its house. The UI paths
// of its label start at its object.
class Helper : public engine::Component, public engine::WorldUiOwner {
  public:
    // Index in Level.Helpers; key of its save.
    std::int32_t ID = 0;
    ::HelperState HelperState = ::HelperState::WaitInvate;

    const engine::Ref<::UnitNavMesh>& UnitNavMesh() const { return unitNavMesh_; }
    const engine::Ref<::HelperBuilding>& HelperBuilding() const { return helperBuilding_; }
    const engine::Ref<engine::GameObject>& StackPoint() const { return stackPoint_; }
    const engine::Ref<::Miner>& Miner() const { return miner_; }
    std::int32_t StackCapacity() const { return stackCapacity_; }
    float MoveSpeed() const { return moveSpeed_; }
    float MiningSpeed() const { return miningSpeed_; }
    // The list itself stays; its content is the carried pile.
    std::vector<engine::Ref<PickUpItem>>& ResourceInStack() { return resourceInStack_; }
    const std::vector<engine::Ref<PickUpItem>>& ResourceInStack() const { return resourceInStack_; }
    // The object of the particle effect played on invitation.
    const engine::Ref<engine::GameObject>& FireworkFX() const { return fireworkFX_; }
    const engine::Ref<engine::GameObject>& Lighting() const { return lighting_; }
    const engine::Ref<::ShakeRotater>& ShakeRotater() const { return shakeRotater_; }

    static void Describe(engine::TypeBuilder<Helper>& type);

  private:
    engine::Ref<::UnitNavMesh> unitNavMesh_;
    engine::Ref<::HelperBuilding> helperBuilding_;
    engine::Ref<engine::GameObject> stackPoint_;
    engine::Ref<::Miner> miner_;
    std::int32_t stackCapacity_ = 0;
    float moveSpeed_ = 0.0f;
    float miningSpeed_ = 0.0f;
    std::vector<engine::Ref<PickUpItem>> resourceInStack_;
    engine::Ref<engine::GameObject> fireworkFX_;
    engine::Ref<engine::GameObject> lighting_;
    engine::Ref<::ShakeRotater> shakeRotater_;
};
