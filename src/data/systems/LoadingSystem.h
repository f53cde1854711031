#pragma once

#include <cstdint>
#include <string>

#include "framework/states/GameSystem.h"

// The first start-up step: instances the level the record has reached, starts the bake of its
// navmesh (in place from the next frame, when the player is brought onto it if off it) and
// records the first launch.
class LoadingSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(LoadingSystem)

  public:
    void OnInit() override;

    // n = LevelIndex + 1 while below MaximumLevel, else MaximumLevel.
    static std::int32_t LevelNumber(std::int32_t levelIndex, std::int32_t maximumLevel);
    // "Levels/Level {0}".
    static std::string LevelTemplateName(std::int32_t number);

  private:
    // How far from the navmesh a saved place is still brought back, and how near counts as on it.
    static constexpr float kSnapReach = 1000.0f;
    static constexpr float kOnSurface = 0.05f;

    void FirstLauchEvent();
    // Moves a player off the fresh navmesh (and its saved place) to the nearest walkable point.
    void KeepPlayerWalkable();
};
