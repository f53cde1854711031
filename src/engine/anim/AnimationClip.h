#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class CurveProperty { LocalPosition, LocalEuler, LocalScale };
enum class CurveInterpolation { Linear, Smooth };

struct CurveKey {
    float t = 0.0f;
    Vec3 value{0.0f};
};

// Key-framed values of one property of one child of the animated object. Keys are in strictly
// increasing time; before the first key the first value holds, after the last the last.
// A relative curve works on top of the child's rest pose, so one clip fits models of other
// sizes: positions are offsets, Euler angles turn the rest rotation further, scales multiply.
struct AnimationCurve {
    std::string path;  // child path under the animated object, "Body/ArmR"
    CurveProperty property = CurveProperty::LocalPosition;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    bool relative = false;
    std::vector<CurveKey> keys;

    Vec3 Sample(float t) const;
    // As Sample; `key` remembers where the search ended, so that playback moving on finds the
    // keys it is between at once. Any value works, a stale one only costs a search.
    Vec3 Sample(float t, std::size_t& key) const;
    // Whether Sample gives the same value, to the bit, at every time.
    bool IsConstant() const;
};

// Calls a method named `method` on the listeners of the animated object when playback passes
// `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
};

struct AnimationClip {
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time, ties in file order
    std::vector<AnimationCurve> curves;

    // Time within the clip for a play time that may run past the length: wrapped when looping,
    // clamped otherwise. The wrapped time is the exact remainder (std::fmod's, to the bit).
    float ClipTime(double playTime) const;

    // Appends every event that playback crosses going from play time `from` to `to` (either
    // direction), in the order playback meets them, once per loop. The end reached is included;
    // the start only when `includeStart` (the state has just begun).
    void EventsCrossed(double from, double to, bool includeStart,
                       std::vector<const AnimationEvent*>& out) const;
};

}  // namespace engine
