#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Random;

// The offsets a shake passes through: from zero through one kick per oscillation and back to
// zero, in equal time steps. Each kick turns back from the previous one, off the straight
// reverse by up to `randomness` degrees; axes with zero strength never move. With fade-out the
// kicks shrink linearly towards the end.
class ShakePath {
  public:
    struct Params {
        float duration = 0.0f;
        Vec3 strength{0.0f};
        int vibrato = 10;
        float randomness = 90.0f;
        bool fadeOut = true;
    };

    // Every draw comes from `random`, so a seed repeats the shake.
    static ShakePath Draw(Random& random, const Params& params);

    // Offset at linear progress raw in [0, 1].
    Vec3 At(float raw) const;
    const std::vector<Vec3>& kicks() const { return kicks_; }

  private:
    std::vector<Vec3> kicks_;
};

}  // namespace engine
