#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The settings menu of the game screen: its button opens and closes the menu, and the menu's
// switch turns vibration on and off (kept in the player record, applied to the haptics). The
// menu's close button, when its panel carries one (SettingsUI), closes it too.
class Settings : public engine::Component {
  public:
    engine::Ref<engine::GameObject> SettingsMenu;
    engine::Ref<engine::Button> SettingsMenuButton;
    engine::Ref<engine::Button> VibrationButton;
    std::string VibrationOffSprite;
    std::string VibrationOnSprite;

    void OpenSettings();
    void VibrateOnOff();

  protected:
    void Start() override;

  private:
    void ShowSwitch(bool vibrationOn);
};
