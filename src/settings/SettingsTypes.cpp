/*
 * Registers the settings components under string names, with their fields bound through member
 * pointers, and bundles that registration with the dump writer into one area value. The host
 * receives both functions through SettingsArea and calls them itself; building the area registers
 * nothing.
 */
#include "settings/SettingsTypes.h"

#include "engine/content/TypeBuilder.h"
#include "settings/OpenURLButtonComponent.h"
#include "settings/Settings.h"
#include "settings/SettingsDump.h"
#include "settings/SettingsUI.h"
#include "settings/SoundSystem.h"

// The names are plain strings, so the compiler does not compare them with the members. Renaming a
// member leaves its string as it was.
void RegisterSettingsTypes(engine::TypeRegistry& registry) {
    registry.Component<Settings>("Settings")
        .Field("SettingsMenu", &Settings::SettingsMenu)
        .Field("SettingsMenuButton", &Settings::SettingsMenuButton)
        .Field("VibrationButton", &Settings::VibrationButton)
        .Field("VibrationOffSprite", &Settings::VibrationOffSprite)
        .Field("VibrationOnSprite", &Settings::VibrationOnSprite);
    registry.Component<SettingsUI>("SettingsUI")
        .Field("_soundEnabledSprite", &SettingsUI::_soundEnabledSprite)
        .Field("_soundDisabledSprite", &SettingsUI::_soundDisabledSprite)
        .Field("_hapticEnabledSprite", &SettingsUI::_hapticEnabledSprite)
        .Field("_hapticDisabledSprite", &SettingsUI::_hapticDisabledSprite)
        .Field("_soundButton", &SettingsUI::_soundButton)
        .Field("_hapticButton", &SettingsUI::_hapticButton)
        .Field("_closeButton", &SettingsUI::_closeButton);
    registry.Component<OpenURLButtonComponent>("OpenURLButtonComponent")
        .Field("_url", &OpenURLButtonComponent::_url);
    // No fields are listed: the system's counters are private and OnInit sets its starting counts.
    registry.Component<SoundSystem>("SoundSystem");
}

Corvel::GameArea SettingsArea() {
    return {"settings", RegisterSettingsTypes, AddSettingsSections};
}
