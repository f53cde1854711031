#include "settings/SettingsData.h"

#include "engine/prefs/PrefsError.h"

namespace {

// A store that is locked or full must not stop the game over a switch: the switch still works
// for this session.
bool ReadFlag(const engine::PrefsStore& store, const char* key) {
    try {
        return store.GetInt(key, 1) == 1;
    } catch (const engine::PrefsError&) {
        return true;
    }
}

void WriteFlag(engine::PrefsStore& store, const char* key, bool on) {
    try {
        store.SetInt(key, on ? 1 : 0);
    } catch (const engine::PrefsError&) {
    }
}

}  // namespace

SettingsData::SettingsData(engine::PrefsStore& store)
    : store_(store), sound_(ReadFlag(store, kSoundKey)), haptic_(ReadFlag(store, kHapticKey)) {}

void SettingsData::SwitchSound() {
    sound_ = !sound_;
    WriteFlag(store_, kSoundKey, sound_);
}

void SettingsData::SwitchHaptic() {
    haptic_ = !haptic_;
    WriteFlag(store_, kHapticKey, haptic_);
}
