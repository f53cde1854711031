#pragma once

namespace engine {

// Frame clock. Game time (deltaTime, time) follows timeScale; unscaled time does not.
// Running totals are doubles: summed in single precision they drift by seconds over a long
// session (41 s after a million frames).
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float fixedDeltaTime = kFixedDeltaTime;
    double fixedTime = 0.0;
    int frameCount = 0;
};

}  // namespace engine
