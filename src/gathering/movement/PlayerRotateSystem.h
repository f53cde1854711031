#pragma once

#include "framework/states/GameSystem.h"

// Turns the player at once to face where the joystick points.
class PlayerRotateSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(PlayerRotateSystem)

  public:
    void OnUpdate() override;

  private:
    void LookToDirection();
};
