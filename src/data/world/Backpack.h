#pragma once

#include "data/world/BackpackData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

// The pack left where the player died.
class Backpack : public engine::Component {
  public:
    ::BackpackData BackpackData;
    engine::Ref<engine::Collider> Collider;
};
