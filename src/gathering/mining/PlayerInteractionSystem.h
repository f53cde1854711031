#pragma once

#include "framework/states/GameSystem.h"

// Lifting the finger near spots that still hold units starts the player mining each of them.
class PlayerInteractionSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(PlayerInteractionSystem)

  public:
    void OnUpdate() override;
};
