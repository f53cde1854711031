#pragma once

#include "data/units/MinerType.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class UnitNavMesh;

// Who mines: the player or a helper, with the tools in the hand.
class Miner : public engine::Component {
  public:
    ::MinerType MinerType() const { return minerType_; }
    // Centre of the spot search when the finger is lifted.
    const engine::Ref<engine::GameObject>& FindReourceSpotStartPoint() const {
        return findReourceSpotStartPoint_;
    }
    const engine::Ref<engine::GameObject>& Axe() const { return axe_; }
    const engine::Ref<engine::GameObject>& Pick() const { return pick_; }
    const engine::Ref<engine::GameObject>& Sword() const { return sword_; }
    const engine::Ref<::UnitNavMesh>& UnitNavMesh() const { return unitNavMesh_; }

    static void Describe(engine::TypeBuilder<Miner>& type);

  private:
    ::MinerType minerType_ = ::MinerType::Player;
    engine::Ref<engine::GameObject> findReourceSpotStartPoint_;
    engine::Ref<engine::GameObject> axe_;
    engine::Ref<engine::GameObject> pick_;
    engine::Ref<engine::GameObject> sword_;
    engine::Ref<::UnitNavMesh> unitNavMesh_;
};
