#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/states/GameSystem.h"

namespace engine {
class MainLight;
}

class SwitchLightSignal;

// Day inside a lit zone, night outside: tweens the main light's colour between the colour it
// starts with and the night colour.
class LightChanger : public Corvel::GameSystem {
    CORVEL_SYSTEM(LightChanger)

  public:
    // The scene's main light; found at start when not set (it lives with the scene, not here).
    engine::Ref<engine::MainLight> Light;
    // Captured from the light at start.
    engine::Vec3 OriginLight{1.0f};
    engine::Vec3 NightLight{0.25f, 0.3f, 0.55f};
    float TimeTransition = 0.5f;

    void OnInit() override;
    void SwitchLight(bool isNight);

  private:
    SwitchLightSignal* switchLightSignal = nullptr;
};
