#pragma once

#include <cstdint>

#include "framework/states/GameSystem.h"

namespace engine {
class GameObject;
}

class Lighthouse;
class SwitchLightSignal;

// Who stands in a lit zone: enemies start or stop burning, spawners reached by the light go,
// and the player is safe (and sees the day) inside.
class LighthouseSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(LighthouseSystem)

  public:
    void OnInit() override;

    void PlayerInSafeZone(engine::GameObject& node);
    void PlayerOutSafeZone(engine::GameObject& node);

  private:
    // The level as saved in the player record when it holds one for this lighthouse's building
    // (construction restores the buildings only after this system has started), else the
    // building's own.
    std::int32_t SavedLevel(const Lighthouse& lighthouse) const;

    SwitchLightSignal* switchLightSignal = nullptr;
};
