#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

Vec3 AnimationCurve::Sample(float t) const {
    std::size_t key = 0;
    return Sample(t, key);
}

Vec3 AnimationCurve::Sample(float t, std::size_t& key) const {
    if (keys.empty()) return Vec3(0.0f);
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    // The first key later than t, as a search from the start would find it.
    auto isNext = [&](std::size_t i) {
        return i > 0 && i < keys.size() && keys[i - 1].t <= t && t < keys[i].t;
    };
    if (!isNext(key)) {
        if (isNext(key + 1))
            ++key;
        else
            key = static_cast<std::size_t>(
                std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const CurveKey& k) { return time < k.t; }) -
                keys.begin());
    }
    const CurveKey& b = keys[key];
    const CurveKey& a = keys[key - 1];
    float u = (t - a.t) / (b.t - a.t);
    if (interpolation == CurveInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

bool AnimationCurve::IsConstant() const {
    if (keys.empty()) return true;
    const Vec3 first = keys.front().value;
    if (keys.size() == 1) return true;
    // Between two equal keys Sample gives first + 0, which is first except for a zero of
    // negative sign (and for values that are not finite).
    if (!(std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(first.z)) ||
        !SameBits(first + Vec3(0.0f), first))
        return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const CurveKey& k) { return SameBits(k.value, first); });
}

float AnimationClip::ClipTime(double playTime) const {
    if (!loop) return static_cast<float>(std::clamp(playTime, 0.0, double(length)));
    const double span = length;
    // The remainder is exact, so taking whole loops off gives fmod's bits at a fraction of its
    // cost, for as long as loops x length stays exact (a float length has 24 bits). The quotient
    // never rounds up to the next whole loop: the gap below a whole number of loops is wider
    // than half a step of the quotient there.
    if (playTime >= 0.0 && playTime < span * 16777216.0) {
        const auto loops = static_cast<double>(static_cast<std::int64_t>(playTime / span));
        return static_cast<float>(playTime - loops * span);
    }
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
