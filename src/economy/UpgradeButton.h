#pragma once

#include "economy/UpgradeType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

// One track's button on the upgrade screen, with the texts the upgrade system writes.
class UpgradeButton : public engine::Component {
  public:
    engine::Ref<engine::UiText> PriceText;
    engine::Ref<engine::UiText> LevelText;
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::Button> Button;
    // Authoring label only; the system knows each button by its slot on the screen.
    ::UpgradeType UpgradeType = ::UpgradeType::Axe;
};
