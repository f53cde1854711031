#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "settings/SettingsData.h"

// A settings panel with a sound and a haptic switch, kept in the preference store. Each switch
// shows its enabled or disabled image and raises its event with the new state; the game's sound
// listens to OnSoundStateChanged. A panel may leave a switch out (no button set).
class SettingsUI : public engine::Component {
  public:
    std::string _soundEnabledSprite;
    std::string _soundDisabledSprite;
    std::string _hapticEnabledSprite;
    std::string _hapticDisabledSprite;
    engine::Ref<engine::Button> _soundButton;
    engine::Ref<engine::Button> _hapticButton;
    engine::Ref<engine::Button> _closeButton;

    engine::Event<bool> OnSoundStateChanged;
    engine::Event<bool> OnHapticStateChanged;

    void SwitchSound();
    void SwitchHaptic();

    // On when nothing is stored; read before Start from the store itself.
    bool SoundState() const;
    bool HapticState() const;
    const engine::Ref<engine::Button>& CloseButton() const { return _closeButton; }

  protected:
    void Start() override;

  private:
    SettingsData& Data() const;
    void ShowImages();

    mutable std::unique_ptr<SettingsData> _data;
};
