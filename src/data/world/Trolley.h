#pragma once

#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class BezierPathComponent;
}

class TrolleyFillZoneComponent;

// A cart that carries the player along its path; it stays at the end it reached.
class Trolley : public engine::Component {
  public:
    // Along the path, 0 at the start.
    float Distance = 0.0f;

    const engine::Ref<engine::BezierPathComponent>& Path() const { return path_; }
    const engine::Ref<::TrolleyFillZoneComponent>& TrolleyFillZoneComponent() const {
        return trolleyFillZoneComponent_;
    }
    const engine::Ref<engine::GameObject>& VisualMesh() const { return visualMesh_; }
    const engine::Ref<engine::GameObject>& LandingPoint() const { return landingPoint_; }
    const engine::Ref<engine::GameObject>& ExitPoint() const { return exitPoint_; }
    // The objects of the spark effects shown during a ride.
    const std::vector<engine::Ref<engine::GameObject>>& SparksEffects() const {
        return sparksEffects_;
    }

    static void Describe(engine::TypeBuilder<Trolley>& type);

  private:
    engine::Ref<engine::BezierPathComponent> path_;
    engine::Ref<::TrolleyFillZoneComponent> trolleyFillZoneComponent_;
    engine::Ref<engine::GameObject> visualMesh_;
    engine::Ref<engine::GameObject> landingPoint_;
    engine::Ref<engine::GameObject> exitPoint_;
    std::vector<engine::Ref<engine::GameObject>> sparksEffects_;
};
