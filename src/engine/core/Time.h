#pragma once

namespace engine {

// Frame clock. Game time (deltaTime, time) follows timeScale; unscaled time does not.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float time = 0.0f;
    float unscaledTime = 0.0f;
    float fixedDeltaTime = kFixedDeltaTime;
    float fixedTime = 0.0f;
    int frameCount = 0;
};

}  // namespace engine
