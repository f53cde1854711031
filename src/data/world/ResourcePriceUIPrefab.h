#pragma once

#include "data/ResourceType.h"
#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

// One row of a price panel: icon, amount and the resource it stands for.
class ResourcePriceUIPrefab : public engine::Component {
  public:
    const engine::Ref<engine::UiImage>& Icon() const { return icon_; }
    const engine::Ref<engine::UiText>& Price() const { return price_; }
    ::ResourceType ResourceType() const { return resourceType_; }

    static void Describe(engine::TypeBuilder<ResourcePriceUIPrefab>& type);

  private:
    engine::Ref<engine::UiImage> icon_;
    engine::Ref<engine::UiText> price_;
    ::ResourceType resourceType_ = ::ResourceType::Wood;
};
