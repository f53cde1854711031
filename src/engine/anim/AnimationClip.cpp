#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationCurve::Sample(float t) const {
    if (keys.empty()) return Vec3(0.0f);
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const CurveKey& k) { return time < k.t; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float u = (t - a.t) / (b.t - a.t);
    if (interpolation == CurveInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

float AnimationClip::ClipTime(double playTime) const {
    if (!loop) return static_cast<float>(std::clamp(playTime, 0.0, double(length)));
    double t = std::fmod(playTime, double(length));
    if (t < 0.0) t += length;
    return static_cast<float>(t);
}

void AnimationClip::EventsCrossed(double from, double to, bool includeStart,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || from == to) return;
    const bool forward = to > from;
    if (!loop) {
        from = std::clamp(from, 0.0, double(length));
        to = std::clamp(to, 0.0, double(length));
        if (from == to && !includeStart) return;
    }
    // Between the start and the end reached, in the direction of playback.
    auto inRange = [&](double t) {
        if (forward) return (t > from || (includeStart && t == from)) && t <= to;
        return (t < from || (includeStart && t == from)) && t >= to;
    };
    // The event at clip time e sits at k * length + e on the play-time line; a clip that does
    // not loop has only k = 0.
    const double lo = loop ? std::floor(std::min(from, to) / length) : 0.0;
    const double hi = loop ? std::floor(std::max(from, to) / length) : 0.0;
    if (forward) {
        for (double k = lo; k <= hi; k += 1.0)
            for (const AnimationEvent& e : events)
                if (inRange(k * length + e.time)) out.push_back(&e);
    } else {
        for (double k = hi; k >= lo; k -= 1.0)
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inRange(k * length + it->time)) out.push_back(&*it);
    }
}

}  // namespace engine
