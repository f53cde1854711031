#include "app/PauseHold.h"

#include <cmath>

namespace app {

namespace {

// Our hold writes a negative zero: it stops game time like any zero, and a zero the game writes
// itself (positive) can still be told from it.
constexpr float kHeldScale = -0.0f;

bool IsOurs(float timeScale) {
    return timeScale == 0.0f && std::signbit(timeScale);
}

}  // namespace

void PauseHold::Apply(bool windowPaused, engine::Time& time) {
    if (windowPaused) {
        // First held frame, or the game set a time scale of its own while we held the clock.
        if (!holding_ || !IsOurs(time.timeScale)) saved_ = time.timeScale;
        holding_ = true;
        time.timeScale = kHeldScale;
    } else if (holding_) {
        holding_ = false;
        // Not ours: the game set a time scale in the last held frame; keep it.
        if (IsOurs(time.timeScale)) time.timeScale = saved_;
    }
}

}  // namespace app
