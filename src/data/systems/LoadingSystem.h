#pragma once

#include <cstdint>
#include <string>

#include "framework/states/GameSystem.h"

// The first start-up step: instances the level the record has reached and records the first
// launch.
class LoadingSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(LoadingSystem)

  public:
    void OnInit() override;

    // n = LevelIndex + 1 while below MaximumLevel, else MaximumLevel.
    static std::int32_t LevelNumber(std::int32_t levelIndex, std::int32_t maximumLevel);
    // "Levels/Level {0}".
    static std::string LevelTemplateName(std::int32_t number);

  private:
    void FirstLauchEvent();
};
