#pragma once

// The shared player driving the game binary under --control, inside a test: whatever goes wrong
// on the way fails the test without stopping it.

#include <gtest/gtest.h>

#include <string>

#include "support/ControlledGame.h"
#include "support/GamePlayer.h"

namespace testing_support {

class ControlledPlayer : public GamePlayer {
  public:
    explicit ControlledPlayer(ControlledGame& game, float padX = 540.0f, float padY = 700.0f,
                              float reach = 160.0f)
        : GamePlayer([&game](const json& command) { return game.Send(command); },
                     [](const std::string& what) { ADD_FAILURE() << what; }, padX, padY, reach) {}
};

}  // namespace testing_support
