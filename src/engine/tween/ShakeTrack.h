#pragma once

#include <utility>

#include "engine/tween/OffsetTrack.h"
#include "engine/tween/ShakePath.h"

namespace engine {

// Shakes the value along a drawn path and settles exactly where it started.
class ShakeTrack final : public OffsetTrack {
  public:
    ShakeTrack(OffsetChannel channel, ShakePath path)
        : OffsetTrack(channel), path_(std::move(path)) {}

  protected:
    Vec3 Offset(float raw) const override { return path_.At(raw); }

  private:
    ShakePath path_;
};

}  // namespace engine
