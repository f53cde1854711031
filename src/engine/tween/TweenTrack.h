#pragma once

namespace engine {

class Object;

// What one kind of tween does to its target. The manager owns timing, easing, loops and
// callbacks; a track only reads start values and writes values for a progress. `target` is the
// tween's live target (null for a tween without one).
class TweenTrack {
  public:
    virtual ~TweenTrack() = default;

    // Reads the start values; called when the tween starts running, after its delay.
    virtual void Capture(Object* target) = 0;
    // raw is the linear progress in [0, 1); eased is raw through the tween's ease.
    virtual void Apply(Object* target, float eased, float raw) = 0;
    // The exact end values.
    virtual void ApplyEnd(Object* target) = 0;
    // The exact start values (rewind); only called after Capture.
    virtual void ApplyStart(Object* target) = 0;
};

}  // namespace engine
