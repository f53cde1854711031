#pragma once

#include "data/GameData.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "framework/states/GameSystem.h"
#include "support/TestWorld.h"

namespace testing_support {

// Stands in for the start-up systems in small scenes: hands the test level and its player to
// the game data.
class LevelStandInSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(LevelStandInSystem)

  public:
    engine::Ref<::Level> level;
    void OnInit() override {
        game->Level = level;
        if (level) game->Player = level->Player();
    }
};

// The shared test registry with the stand-in added, once per test program.
inline engine::TypeRegistry& RegistryWithLevelStandIn() {
    engine::TypeRegistry& registry = TestWorld::registry();
    static const bool extended = [&registry] {
        registry.Component<LevelStandInSystem>("LevelStandInSystem")
            .Field("level", &LevelStandInSystem::level);
        registry.Validate();
        return true;
    }();
    (void)extended;
    return registry;
}

}  // namespace testing_support
