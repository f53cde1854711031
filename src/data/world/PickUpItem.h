#pragma once

#include "data/ResourceType.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

// A piece of wood, stone or a coin on its way to a collector.
class PickUpItem : public engine::Component {
  public:
    bool PickUping = false;

    ::ResourceType ResourceType() const { return resourceType_; }
    // Booked truncated toward zero.
    float Value() const { return value_; }
    const engine::Ref<engine::Collider>& Collider() const { return collider_; }
    // Stacking size.
    const engine::Vec3& MeshSize() const { return meshSize_; }

    static void Describe(engine::TypeBuilder<PickUpItem>& type);

  private:
    ::ResourceType resourceType_ = ::ResourceType::Wood;
    float value_ = 0.0f;
    engine::Ref<engine::Collider> collider_;
    engine::Vec3 meshSize_{0.0f};
};
