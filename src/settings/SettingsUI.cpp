/*
 * Runs the settings panel's two switches. A click goes to SwitchSound or SwitchHaptic, which
 * changes the stored value through SettingsData, raises the matching event and then redraws both
 * buttons from the store. The panel keeps no copy of the switches, so the getters, the events and
 * the images read one source.
 */
#include "settings/SettingsUI.h"

#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/runtime/PrefsAccess.h"
#include "engine/ui/UiImage.h"

namespace {

void Show(const engine::Ref<engine::Button>& button, const std::string& sprite) {
    if (!button) return;
    if (engine::UiImage* image = button->target()) image->sprite = sprite;
}

}  // namespace

void SettingsUI::Start() {
    if (_soundButton) _soundButton->onClick.Add(engine::WhileAlive(this, &SettingsUI::SwitchSound));
    if (_hapticButton)
        _hapticButton->onClick.Add(engine::WhileAlive(this, &SettingsUI::SwitchHaptic));
    ShowImages();
}

SettingsData& SettingsUI::Data() const {
    // Built on first use, so the state can be asked for before Start has run. The member is
    // mutable because the getters that come through here are const.
    if (!_data)
        _data = std::make_unique<SettingsData>(scene().Module<engine::PrefsAccess>().store());
    return *_data;
}

bool SettingsUI::SoundState() const {
    return Data().SoundState();
}

bool SettingsUI::HapticState() const {
    return Data().HapticState();
}

void SettingsUI::SwitchSound() {
    Data().SwitchSound();
    // Raised after the store has changed, with the value read back from it, so a listener that
    // calls SoundState gets the same answer.
    OnSoundStateChanged.Raise(Data().SoundState());
    ShowImages();
}

void SettingsUI::SwitchHaptic() {
    Data().SwitchHaptic();
    OnHapticStateChanged.Raise(Data().HapticState());
    ShowImages();
}

void SettingsUI::ShowImages() {
    Show(_soundButton, Data().SoundState() ? _soundEnabledSprite : _soundDisabledSprite);
    Show(_hapticButton, Data().HapticState() ? _hapticEnabledSprite : _hapticDisabledSprite);
}
