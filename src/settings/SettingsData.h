#pragma once

#include "engine/prefs/PrefsStore.h"

// The two switches of the settings panel, kept in the preference store (1 on, 0 off; on when
// nothing is stored yet).
class SettingsData {
  public:
    static constexpr const char* kSoundKey = "game.sound.state";
    static constexpr const char* kHapticKey = "game.haptic.state";

    explicit SettingsData(engine::PrefsStore& store);

    bool SoundState() const { return sound_; }
    bool HapticState() const { return haptic_; }
    void SwitchSound();
    void SwitchHaptic();

  private:
    engine::PrefsStore& store_;
    bool sound_;
    bool haptic_;
};
