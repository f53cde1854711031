#include "settings/SettingsData.h"

SettingsData::SettingsData(engine::PrefsStore& store)
    : store_(store),
      sound_(store.GetInt(kSoundKey, 1) == 1),
      haptic_(store.GetInt(kHapticKey, 1) == 1) {}

void SettingsData::SwitchSound() {
    sound_ = !sound_;
    store_.SetInt(kSoundKey, sound_ ? 1 : 0);
}

void SettingsData::SwitchHaptic() {
    haptic_ = !haptic_;
    store_.SetInt(kHapticKey, haptic_ ? 1 : 0);
}
