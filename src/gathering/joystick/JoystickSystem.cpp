/*
 * Stores the screen's joystick in the shared game data, or an empty reference without a screen,
 * and switches haptics on unless the record disables vibration.
 */
#include "gathering/joystick/JoystickSystem.h"

#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "gathering/joystick/JoystickMono.h"

void JoystickSystem::OnInit() {
    game->Joystick = screen ? screen->JoystickMono() : engine::Ref<JoystickMono>();
    scene().Module<engine::Haptics>().SetEnabled(!player->VibrateDisable);
}
