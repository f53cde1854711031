#pragma once

#include "data/world/DescribeFwd.h"
#include "engine/core/Component.h"

// Keeps its object just in front of the game camera, turning slowly on real time, so a tool
// shown there reads as part of the item window and still turns while the game is paused.
class InFrontOfCamera : public engine::Component {
  public:
    float distance = 6.0f;
    // Below the middle of the view, in units at that distance.
    float drop = 0.0f;
    // Degrees per second of real time about the line of sight.
    float turnSpeed = 60.0f;

  protected:
    void LateUpdate() override;

  private:
    float turned_ = 0.0f;
};
