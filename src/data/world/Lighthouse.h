#pragma once

#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Corvel {
class CollisionListener;
}

class Building;
class PosChecker;

// A lighthouse and its lit zone. The zone scale is radiusOrigin + radiusMupliply x level; the
// trigger volume is a sphere of radius 0.5 at scale 1.
class Lighthouse : public engine::Component {
  public:
    const engine::Ref<::Building>& Building() const { return building_; }
    // Hidden while the lighthouse is unbuilt.
    const std::vector<engine::Ref<engine::GameObject>>& HideOtherBuildings() const {
        return hideOtherBuildings_;
    }
    // The starting lighthouse; never attacked.
    bool IsMain() const { return isMain_; }
    const engine::Ref<engine::GameObject>& SmokeEffect() const { return smokeEffect_; }
    const engine::Ref<engine::GameObject>& cylinder() const { return cylinder_; }
    const engine::Ref<::PosChecker>& posChecker() const { return posChecker_; }
    const engine::Ref<Corvel::CollisionListener>& collider() const { return collider_; }
    float radiusMupliply() const { return radiusMupliply_; }
    float radiusOrigin() const { return radiusOrigin_; }

    static void Describe(engine::TypeBuilder<Lighthouse>& type);

  private:
    engine::Ref<::Building> building_;
    std::vector<engine::Ref<engine::GameObject>> hideOtherBuildings_;
    bool isMain_ = false;
    engine::Ref<engine::GameObject> smokeEffect_;
    engine::Ref<engine::GameObject> cylinder_;
    engine::Ref<::PosChecker> posChecker_;
    engine::Ref<Corvel::CollisionListener> collider_;
    // Current zone scale.
    float radius = 1.0f;
    float radiusMupliply_ = 5.0f;
    float radiusOrigin_ = 10.0f;
};
