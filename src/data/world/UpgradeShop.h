#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Corvel {
class CollisionListener;
}

class Building;
class FillZoneComponent;

// An upgrade shop: its zone opens the upgrade screen; its building is paid for like any other.
class UpgradeShop : public engine::Component {
  public:
    const engine::Ref<Corvel::CollisionListener>& UpgradeTriggerListener() const {
        return upgradeTriggerListener_;
    }
    const engine::Ref<::FillZoneComponent>& FillZoneComponent() const { return fillZoneComponent_; }
    const engine::Ref<::Building>& Building() const { return building_; }

    static void Describe(engine::TypeBuilder<UpgradeShop>& type);

  private:
    engine::Ref<Corvel::CollisionListener> upgradeTriggerListener_;
    engine::Ref<::FillZoneComponent> fillZoneComponent_;
    engine::Ref<::Building> building_;
};
