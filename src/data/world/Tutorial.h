#pragma once

#include <memory>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Corvel {
class GameData;
class PlayerData;
}  // namespace Corvel

class Helper;
class HelperBuilding;
class HorizontalTutorArrow;
class Lighthouse;
class ResourceSpot;
class TrolleyBuilding;
class UpgradeShop;

// The scripted first-play sequence's place in the level: its two markers and the entities its
// steps point at, all set with the level. Running the steps belongs to the tutorial itself.
class Tutorial : public engine::Component {
  public:
    // The marker over the current target; parked out of sight at (1000, 1000, 1000).
    const engine::Ref<engine::GameObject>& Arrow() const { return arrow_; }
    const engine::Ref<ResourceSpot>& WoodSpot() const { return woodSpot_; }
    const engine::Ref<ResourceSpot>& StoneSpot() const { return stoneSpot_; }
    const engine::Ref<Lighthouse>& LighthouseMain() const { return lighthouseMain_; }
    const engine::Ref<Lighthouse>& LighthouseSecond() const { return lighthouseSecond_; }
    const engine::Ref<Lighthouse>& LighthouseThrew() const { return lighthouseThrew_; }
    const engine::Ref<::HelperBuilding>& HelperBuilding() const { return helperBuilding_; }
    const engine::Ref<::Helper>& Helper() const { return helper_; }
    const engine::Ref<UpgradeShop>& UpgradeShopMain() const { return upgradeShopMain_; }
    const engine::Ref<UpgradeShop>& UpgradeShopSecond() const { return upgradeShopSecond_; }
    const engine::Ref<::TrolleyBuilding>& TrolleyBuilding() const { return trolleyBuilding_; }
    const engine::Ref<::HorizontalTutorArrow>& HorizontalTutorArrow() const {
        return horizontalTutorArrow_;
    }

    // Taken from the root component at start, never from content.
    std::shared_ptr<Corvel::GameData> gameData;
    std::shared_ptr<Corvel::PlayerData> PlayerData;

    static void Describe(engine::TypeBuilder<Tutorial>& type);

  private:
    engine::Ref<engine::GameObject> arrow_;
    engine::Ref<ResourceSpot> woodSpot_;
    engine::Ref<ResourceSpot> stoneSpot_;
    engine::Ref<Lighthouse> lighthouseMain_;
    engine::Ref<Lighthouse> lighthouseSecond_;
    engine::Ref<Lighthouse> lighthouseThrew_;
    engine::Ref<::HelperBuilding> helperBuilding_;
    engine::Ref<::Helper> helper_;
    engine::Ref<UpgradeShop> upgradeShopMain_;
    engine::Ref<UpgradeShop> upgradeShopSecond_;
    engine::Ref<::TrolleyBuilding> trolleyBuilding_;
    engine::Ref<::HorizontalTutorArrow> horizontalTutorArrow_;
};
