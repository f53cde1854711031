#pragma once

#include <cstdint>
#include <vector>

#include "data/ResourceType.h"
#include "data/world/Building.h"
#include "data/world/DescribeFwd.h"
#include "engine/content/OrderedMap.h"

namespace engine {
class Collider;
class UiText;
}  // namespace engine

class Lighthouse;
class PickUpItem;
class ResourceOutListener;

// A helper house: where its helpers stand and pile what they mine.
class HelperBuilding : public Building {
  public:
    std::int32_t HelpersWorkingThis = 0;
    bool HasHelper = false;
    // The pile by type; filled with empty lists for wood and stone at start.
    engine::OrderedMap<::ResourceType, std::vector<engine::Ref<::PickUpItem>>> Resources;

    std::int32_t ResourceCapacity() const { return resourceCapacity_; }
    const engine::Ref<engine::Collider>& Collider() const { return collider_; }
    const engine::Ref<engine::GameObject>& PointForCollectResource() const {
        return pointForCollectResource_;
    }
    const engine::Ref<engine::GameObject>& PointStayWithBuilding() const {
        return pointStayWithBuilding_;
    }
    const engine::Ref<::Lighthouse>& Lighthouse() const { return lighthouse_; }
    const engine::Ref<::BuildingUpgradeUICanvas>& ResourceInBuildingUI() const {
        return resourceInBuildingUI_;
    }
    const engine::Ref<engine::GameObject>& HelpersCapacityUI() const { return helpersCapacityUI_; }
    const engine::Ref<::ResourceOutListener>& ResourceOutListener() const {
        return resourceOutListener_;
    }
    const engine::Ref<engine::UiText>& HelpersCapacityUIText() const {
        return helpersCapacityUIText_;
    }

    // Pieces on the pile point are below the capacity. Without a pile point there is no room.
    bool HasSlotForResource() const;

    static void Describe(engine::TypeBuilder<HelperBuilding>& type);

  private:
    std::int32_t resourceCapacity_ = 0;
    engine::Ref<engine::Collider> collider_;
    engine::Ref<engine::GameObject> pointForCollectResource_;
    engine::Ref<engine::GameObject> pointStayWithBuilding_;
    engine::Ref<::Lighthouse> lighthouse_;
    engine::Ref<::BuildingUpgradeUICanvas> resourceInBuildingUI_;
    engine::Ref<engine::GameObject> helpersCapacityUI_;
    engine::Ref<::ResourceOutListener> resourceOutListener_;
    engine::Ref<engine::UiText> helpersCapacityUIText_;
};
