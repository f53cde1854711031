#pragma once

#include <vector>

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ResourcePriceUIPrefab;

// The floating price panel of a building: rows for wood, stone and coins, in that order.
class BuildingUpgradeUICanvas : public engine::Component {
  public:
    const std::vector<engine::Ref<ResourcePriceUIPrefab>>& ResourcePriceUIPrefabs() const {
        return resourcePriceUIPrefabs_;
    }

    static void Describe(engine::TypeBuilder<BuildingUpgradeUICanvas>& type);

  private:
    std::vector<engine::Ref<ResourcePriceUIPrefab>> resourcePriceUIPrefabs_;
};
