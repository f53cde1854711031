#pragma once

#include "engine/core/Ref.h"
#include "framework/ui/UIScreen.h"

namespace engine {
class Button;
}

class UpgradeButton;

// The shop screen: one button per track and a close button.
class UpgradeUIScreen : public Corvel::UIScreen {
  public:
    engine::Ref<UpgradeButton> SwordUpgradButton;
    engine::Ref<UpgradeButton> AxeUpgradButton;
    engine::Ref<UpgradeButton> PickUpgradButton;
    engine::Ref<UpgradeButton> InventoryUpgradButton;
    engine::Ref<engine::Button> CloseUpgradeScreenButton;
};
