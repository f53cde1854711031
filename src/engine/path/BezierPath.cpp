/*
 * Evaluates a chain of cubic Bezier segments by distance travelled instead of by curve parameter.
 * The constructor integrates the speed along each segment into cumulative_, a table of running
 * lengths. Locate searches that table and refines the result to a segment and t, which Point and
 * Tangent turn into a position and a direction. The table is built only in the constructor, so
 * FromWaypoints and Transformed finish by constructing a new path.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int kSamples = BezierPath::kSamplesPerSegment;

// Five-point Gauss-Legendre rule on [-1, 1].
constexpr float kNodes[5] = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
// The weights add up to 2, the length of [-1, 1], which is why ArcLength scales its sum by half
// the interval.
constexpr float kWeights[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f,
                               0.2369268851f};

}  // namespace

BezierPath::BezierPath(std::vector<BezierAnchor> anchors) : anchors_(std::move(anchors)) {
    if (anchors_.empty()) return;
    // Entry s * kSamples + k is the length from the path's start to t = k / kSamples on segment s.
    // The extra entry holds the leading zero, so each sample has a start and an end entry.
    cumulative_.assign(static_cast<std::size_t>(segmentCount()) * kSamples + 1, 0.0f);
    float total = 0.0f;
    for (int s = 0; s < segmentCount(); ++s) {
        for (int k = 0; k < kSamples; ++k) {
            total += ArcLength(s, float(k) / kSamples, float(k + 1) / kSamples);
            cumulative_[s * kSamples + k + 1] = total;
        }
    }
}

namespace {

Vec3 SafeNormalize(const Vec3& v) {
    // Lengths below 1e-6 give exactly zero instead of a division by almost nothing; FromWaypoints
    // compares with that exact zero.
    return glm::dot(v, v) < 1e-12f ? Vec3(0.0f) : glm::normalize(v);
}

}  // namespace

BezierPath BezierPath::FromWaypoints(const std::vector<Vec3>& waypoints) {
    std::vector<BezierAnchor> anchors;
    anchors.reserve(waypoints.size());
    const std::size_t n = waypoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& here = waypoints[i];
        // The ends stand in for their missing neighbour, so the first handleIn and the last
        // handleOut have zero length.
        const Vec3& before = waypoints[i == 0 ? 0 : i - 1];
        const Vec3& after = waypoints[i + 1 < n ? i + 1 : i];
        Vec3 direction = SafeNormalize(after - before);
        // A hairpin (the waypoints before and after coincide) leaves along the next leg.
        if (direction == Vec3(0.0f)) direction = SafeNormalize(after - here);
        // Both handles lie on one line, so the curve has no kink here, while each takes a third of
        // its own leg: legs of 3 and 6 give handles of 1 and 2. On a straight, evenly directed leg
        // this makes the speed constant.
        anchors.push_back({here, -direction * (glm::length(here - before) / 3.0f),
                           direction * (glm::length(after - here) / 3.0f)});
    }
    return BezierPath(std::move(anchors));
}

// Handles are offsets from their anchor. The segment must have an anchor after it, so a path of
// one anchor has none to evaluate.
Vec3 BezierPath::Point(int segment, float t) const {
    const BezierAnchor& a = anchors_[segment];
    const BezierAnchor& b = anchors_[segment + 1];
    const Vec3 p1 = a.position + a.handleOut;
    const Vec3 p2 = b.position + b.handleIn;
    const float u = 1.0f - t;
    return u * u * u * a.position + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 +
           t * t * t * b.position;
}

// The change per unit of t, not per unit of distance; its length is the speed that ArcLength
// integrates and Locate divides by.
Vec3 BezierPath::Derivative(int segment, float t) const {
    const BezierAnchor& a = anchors_[segment];
    const BezierAnchor& b = anchors_[segment + 1];
    const Vec3 p1 = a.position + a.handleOut;
    const Vec3 p2 = b.position + b.handleIn;
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - a.position) + 6.0f * u * t * (p2 - p1) +
           3.0f * t * t * (b.position - p2);
}

float BezierPath::ArcLength(int segment, float t0, float t1) const {
    const float half = 0.5f * (t1 - t0);
    const float mid = 0.5f * (t1 + t0);
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i)
        sum += kWeights[i] * glm::length(Derivative(segment, mid + half * kNodes[i]));
    // At a constant speed of 6 from t = 0.25 to 0.5, the sum is 12 and half is 0.125, giving 1.5.
    return sum * half;
}

BezierPath::Location BezierPath::Locate(float distance) const {
    const float length = Length();
    // NaN reads as the start, like any distance below zero.
    if (!(distance > 0.0f)) return {0, 0.0f};
    // The end is t = 1 on the last segment, not t = 0 on the next, which would read past the
    // anchors.
    if (distance >= length) return {segmentCount() - 1, 1.0f};

    const auto upper = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    const int last = static_cast<int>(cumulative_.size()) - 2;
    // The last entry not above the distance starts the sample. In a table 0, 1, 1, 2 a distance of
    // 1 picks index 2, skipping the sample without length.
    const int sample = std::clamp(static_cast<int>(upper - cumulative_.begin()) - 1, 0, last);
    const int segment = sample / kSamples;
    const float t0 = float(sample % kSamples) / kSamples;
    const float t1 = float(sample % kSamples + 1) / kSamples;
    const float wanted = distance - cumulative_[sample];
    const float span = cumulative_[sample + 1] - cumulative_[sample];
    // First guess as if the speed were even: 0.1 into a sample 0.5 long starts a fifth of the way
    // from t0 to t1.
    float t = span > 0.0f ? t0 + (t1 - t0) * (wanted / span) : t0;
    // Newton steps on the arc length inside the sample: the speed varies along it.
    for (int i = 0; i < 3; ++i) {
        const float speed = glm::length(Derivative(segment, t));
        // Near a standstill the division would throw t far off, so the current estimate is kept.
        if (speed < 1e-6f) break;
        t = std::clamp(t - (ArcLength(segment, t0, t) - wanted) / speed, t0, t1);
    }
    return {segment, t};
}

Vec3 BezierPath::Tangent(const Location& at) const {
    Vec3 d = Derivative(at.segment, at.t);
    if (glm::dot(d, d) < 1e-12f) {
        // A zero handle stops the curve at its end; the direction it leaves in is then the
        // chord to the next control point.
        const BezierAnchor& a = anchors_[at.segment];
        const BezierAnchor& b = anchors_[at.segment + 1];
        // The first half looks ahead to the second control point, the other half back to the
        // first. If those coincide too, the chord between the anchors decides, and +z when even
        // that is zero.
        d = at.t < 0.5f ? (b.position + b.handleIn) - a.position
                        : b.position - (a.position + a.handleOut);
        if (glm::dot(d, d) < 1e-12f) d = b.position - a.position;
    }
    return glm::dot(d, d) < 1e-12f ? Vec3(0, 0, 1) : glm::normalize(d);
}

Vec3 BezierPath::PointAtDistance(float distance) const {
    if (anchors_.empty()) return Vec3(0.0f);
    if (segmentCount() == 0) return anchors_.front().position;
    const Location at = Locate(distance);
    return Point(at.segment, at.t);
}

Vec3 BezierPath::TangentAtDistance(float distance) const {
    // Locate needs at least one segment, so a lone anchor gets the same +z fallback as Tangent.
    if (segmentCount() == 0) return Vec3(0, 0, 1);
    return Tangent(Locate(distance));
}

Quat BezierPath::RotationAtDistance(float distance) const {
    return LookRotation(TangentAtDistance(distance), Vec3(0, 1, 0));
}

BezierPath BezierPath::Transformed(const Mat4& matrix) const {
    const glm::mat3 linear(matrix);
    std::vector<BezierAnchor> moved;
    moved.reserve(anchors_.size());
    // Handles take only the linear part, since a translation must not change an offset. Lengths
    // may scale, so the constructor measures the moved curve afresh.
    for (const BezierAnchor& a : anchors_)
        moved.push_back(
            {Vec3(matrix * Vec4(a.position, 1.0f)), linear * a.handleIn, linear * a.handleOut});
    return BezierPath(std::move(moved));
}

}  // namespace engine
