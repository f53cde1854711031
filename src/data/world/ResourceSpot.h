#pragma once

#include <cstdint>
#include <vector>

#include "data/world/Biome.h"
#include "data/world/DescribeFwd.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class NavMeshObstacle;
}

// A tree or a rock: units to mine, one visible piece per unit, restored some time after the
// first strike.
class ResourceSpot : public engine::Component {
  public:
    std::int32_t SpotValue = 0;

    ::Biome Biome() const { return biome_; }
    // The piece template thrown out per unit; its PickUpItem is wood or stone.
    const engine::TemplateRef& PickUpItem() const { return pickUpItem_; }
    // Piece i is shown while SpotValue > i.
    const std::vector<engine::Ref<engine::GameObject>>& SpotPieces() const { return spotPieces_; }
    const engine::Ref<engine::GameObject>& RootVisualForAnimatioBounce() const {
        return rootVisualForAnimatioBounce_;
    }
    const engine::Ref<engine::NavMeshObstacle>& NavMeshObstacle() const { return navMeshObstacle_; }
    std::int32_t SpotMaxValue() const { return spotMaxValue_; }
    float ResotreSpotTime() const { return resotreSpotTime_; }

    static void Describe(engine::TypeBuilder<ResourceSpot>& type);

  private:
    ::Biome biome_ = ::Biome::Biome1;
    engine::TemplateRef pickUpItem_;
    std::vector<engine::Ref<engine::GameObject>> spotPieces_;
    engine::Ref<engine::GameObject> rootVisualForAnimatioBounce_;
    engine::Ref<engine::NavMeshObstacle> navMeshObstacle_;
    std::int32_t spotMaxValue_ = 0;
    float resotreSpotTime_ = 0.0f;
};
