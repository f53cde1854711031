#pragma once

#include "framework/states/GameSystem.h"

// Walks the player at one fixed speed wherever the joystick points, on the walkable surface.
class PlayerMovmentSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(PlayerMovmentSystem)

  public:
    void OnUpdate() override;

  private:
    void Move();
    // The walk parameter "Move": exactly 0 or 1.
    void Animation(float value);
};
