/*
 * Draws a list of random kicks once, then interpolates linearly between them. Draw uses up all the
 * randomness, so At returns the same offset for the same progress, however often it is asked.
 */
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/OffsetTrack.h"

namespace engine {

namespace {

// Compared with squared lengths, so it stands for a length of about 0.001.
constexpr float kTiny = 1e-6f;

Vec3 RandomUnit(Random& random) {
    const float z = random.RangeFloat(-1.0f, 1.0f);
    const float angle = random.RangeFloat(0.0f, 360.0f) * kDeg2Rad;
    // An even z and an even angle spread directions evenly over the sphere; the max keeps rounding
    // from putting a negative number under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
}

// dir turned by up to maxDegrees about a random axis across it.
Vec3 Turn(const Vec3& dir, float maxDegrees, Random& random) {
    const Vec3 axis = glm::cross(dir, RandomUnit(random));
    const float angle = random.RangeFloat(-maxDegrees, maxDegrees) * kDeg2Rad;
    // A random vector parallel to dir leaves no axis to normalize.
    if (glm::dot(axis, axis) < kTiny) return dir;
    return glm::angleAxis(angle, glm::normalize(axis)) * dir;
}

// Unit direction within the axes that have strength.
Vec3 WithinAxes(const Vec3& dir, const Vec3& strength, int kick) {
    const Vec3 mask(strength.x != 0.0f, strength.y != 0.0f, strength.z != 0.0f);
    Vec3 d = dir * mask;
    // Straight across the live axes: alternate along them instead.
    if (glm::dot(d, d) < kTiny) d = mask * (kick % 2 == 0 ? 1.0f : -1.0f);
    // Still zero only when no axis has strength; normalizing that would divide by zero.
    return glm::dot(d, d) < kTiny ? Vec3(0.0f) : glm::normalize(d);
}

}  // namespace

ShakePath ShakePath::Draw(Random& random, const Params& params) {
    const int count = OscillationCount(params.duration, params.vibrato);
    const float randomness = std::clamp(params.randomness, 0.0f, 180.0f);
    ShakePath path;
    path.kicks_.reserve(static_cast<std::size_t>(count));
    Vec3 dir = RandomUnit(random);
    for (int i = 0; i < count; ++i) {
        if (i > 0) dir = Turn(-dir, randomness, random);
        // Four kicks fade as 1, 0.75, 0.5, 0.25.
        const float amplitude =
            params.fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        path.kicks_.push_back(WithinAxes(dir, params.strength, i) * params.strength * amplitude);
    }
    return path;
}

Vec3 ShakePath::At(float raw) const {
    const auto segments = static_cast<float>(kicks_.size() + 1);
    const float s = std::clamp(raw, 0.0f, 1.0f) * segments;
    // With 3 kicks there are 4 segments: raw 0.375 gives s 1.5, halfway from the first kick to the
    // second. Raw 1 is held to the last segment, ending on zero.
    const auto i = std::min(static_cast<std::size_t>(s), kicks_.size());
    const float f = s - static_cast<float>(i);
    const Vec3 from = i == 0 ? Vec3(0.0f) : kicks_[i - 1];
    const Vec3 to = i < kicks_.size() ? kicks_[i] : Vec3(0.0f);
    return from + (to - from) * f;
}

}  // namespace engine
