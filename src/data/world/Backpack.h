#pragma once

#include <memory>

#include "data/save/PlayerData.h"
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
    // Its entry in the player record while it lies uncollected.
    std::shared_ptr<Corvel::BackpackSave> Save;
};
