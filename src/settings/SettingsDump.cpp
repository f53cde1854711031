/*
 * Builds the "Settings" object of the JSON dump from the player record, the preference store, the
 * audio module and the scene's menus. When the player record or either module is missing, the key
 * is still written, with null as its value.
 */
#include "settings/SettingsDump.h"

#include "data/save/PlayerData.h"
#include "engine/audio/AudioModule.h"
#include "engine/runtime/PrefsAccess.h"
#include "settings/Settings.h"
#include "settings/SettingsData.h"

void AddSettingsSections(nlohmann::json& dump, const Corvel::DumpContext& context) {
    const auto* prefs = context.scene.GetModule<engine::PrefsAccess>();
    const auto* audio = context.scene.GetModule<engine::AudioModule>();
    if (!context.player || !prefs || !audio) {
        dump["Settings"] = nullptr;
        return;
    }
    const SettingsData stored(prefs->store());
    // One open menu is enough. activeInHierarchy also counts the parents, so a menu switched on
    // under a hidden parent is reported as closed.
    bool menu = false;
    for (const Settings* settings : context.scene.FindObjectsOfType<Settings>(true))
        menu = menu || (settings->SettingsMenu && settings->SettingsMenu->activeInHierarchy());
    dump["Settings"] = {{"vibration", !context.player->VibrateDisable},
                        {"sound", stored.SoundState()},
                        {"muted", audio->mixer().muted()},
                        {"menu", menu},
                        {"sounds", audio->played()}};
}
