#pragma once

#include "engine/core/Time.h"

namespace app {

// Holds the game clock still while the window is minimised or unfocused: time scale 0 while
// held, and on release the value the game last asked for. The game may set its own time scale
// while held, 0 included (it is remembered and applied on release); the hold itself writes a
// negative zero, which stops time like any zero and tells the hold's zero from the game's.
class PauseHold {
  public:
    // Once per frame, before the step.
    void Apply(bool windowPaused, engine::Time& time);
    bool holding() const { return holding_; }

  private:
    bool holding_ = false;
    float saved_ = 1.0f;
};

}  // namespace app
