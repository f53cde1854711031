#pragma once

#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

class SideArrowScreen;

// The second start-up step: takes the level's player, puts it where the record left it, and
// hands the defense arrow to the game data.
class InitializeSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(InitializeSystem)

  public:
    // Set in the scene.
    engine::Ref<SideArrowScreen> DefenseArrow;

    void OnInit() override;

  private:
    void PlayerInitialize();
    void SideArrowsInitialize();
};
