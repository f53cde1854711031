/*
 * Connects the settings buttons to their handlers and keeps the vibration switch in step with the
 * player record. The record is looked up afresh on each use, so the handlers cope with it being
 * absent. A change goes to the switch image, the record, the haptics and the saved game, in that
 * order.
 */
#include "settings/Settings.h"

#include "data/save/PlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WhileAlive.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/UiImage.h"
#include "framework/boot/Bootstrap.h"
#include "settings/SettingsUI.h"

namespace {

Corvel::PlayerData* Record() {
    Corvel::Bootstrap* root = Corvel::Bootstrap::Instance();
    return root ? root->PlayerData().get() : nullptr;
}

}  // namespace

void Settings::Start() {
    // Start, not Awake: the record is loaded by the root component's start.
    if (SettingsMenuButton)
        SettingsMenuButton->onClick.Add(engine::WhileAlive(this, &Settings::OpenSettings));
    if (VibrationButton)
        VibrationButton->onClick.Add(engine::WhileAlive(this, &Settings::VibrateOnOff));
    if (SettingsMenu)
        if (auto* panel = SettingsMenu->GetComponentInChildren<SettingsUI>(true))
            if (panel->CloseButton())
                panel->CloseButton()->onClick.Add(
                    engine::WhileAlive(this, &Settings::OpenSettings));
}

// Toggles the menu, which is why the close button can share it. Without a record the switch shows
// vibration as on.
void Settings::OpenSettings() {
    const Corvel::PlayerData* record = Record();
    ShowSwitch(!record || !record->VibrateDisable);
    if (SettingsMenu) SettingsMenu->SetActive(!SettingsMenu->activeSelf());
}

void Settings::VibrateOnOff() {
    Corvel::PlayerData* record = Record();
    if (!record) return;
    // The image of the state being switched to.
    ShowSwitch(record->VibrateDisable);
    // Flipped only after the image is chosen: a record with VibrateDisable true shows the on
    // image, then becomes false and enables the haptics.
    record->VibrateDisable = !record->VibrateDisable;
    scene().Module<engine::Haptics>().SetEnabled(!record->VibrateDisable);
    Corvel::Bootstrap::Instance()->SaveGame();
}

void Settings::ShowSwitch(bool vibrationOn) {
    if (!VibrationButton) return;
    if (engine::UiImage* image = VibrationButton->target())
        image->sprite = vibrationOn ? VibrationOnSprite : VibrationOffSprite;
}
