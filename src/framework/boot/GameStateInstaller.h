#pragma once

#include <vector>

#include "framework/boot/Installer.h"
#include "framework/states/GameStateID.h"

namespace Corvel {

// Builds every game state from the scene, the state machine and the launch list.
class GameStateInstaller : public Installer {
  public:
    bool useArray = false;
    GameStateID firstGameState = GameStateID::Game;
    std::vector<GameStateID> gameStatesOrder;

    int Order() const override { return 1; }
    void Process() override;
};

}  // namespace Corvel
