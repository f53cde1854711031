#pragma once

namespace engine {

// Easing curves for tweens. OutQuad is what a tween uses unless told otherwise.
enum class Ease { Linear, OutQuad, OutBack, InBack, OutBounce, InOutSine };

// Eased progress for t in [0, 1] (clamped). Exactly 0 at t = 0 and exactly 1 at t = 1; the
// back curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
