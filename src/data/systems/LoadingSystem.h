#pragma once

#include <cstdint>
#include <string>

#include "framework/states/GameSystem.h"

// The first start-up step: instances the level the record has reached, bakes its navmesh,
// keeps the saved player place on it and records the first launch.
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
    // Moves a saved player place that is off the baked navmesh to its nearest walkable point.
    void KeepSavedPlaceWalkable();
};
