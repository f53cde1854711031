#pragma once

#include "framework/states/GameSystem.h"
#include "gathering/joystick/JoystickUIScreen.h"

// Publishes the joystick to the game and applies the vibration switch of the record.
class JoystickSystem : public Corvel::GameSystemWithScreen<JoystickUIScreen> {
    CORVEL_SYSTEM(JoystickSystem)

  public:
    void OnInit() override;
};
