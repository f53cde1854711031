#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/path/TrackMesh.h"

namespace engine {

// A point the path passes through, with its two handles as offsets from it: the segment that
// leaves the anchor bends toward position + handleOut, the one arriving toward
// position + handleIn.
struct BezierAnchor {
    Vec3 position{0.0f};
    Vec3 handleIn{0.0f};
    Vec3 handleOut{0.0f};

    bool operator==(const BezierAnchor&) const = default;
};

// An open chain of cubic Bezier segments between consecutive anchors, parameterised by arc
// length. Distances are clamped to [0, Length()]: below 0 reads the start, past the length the
// end. Rotations look along the tangent (+Z forward) with up as close to world up as possible.
class BezierPath {
  public:
    // Arc-length table resolution; lengths are integrated exactly enough between samples.
    static constexpr int kSamplesPerSegment = 32;

    BezierPath() = default;
    explicit BezierPath(std::vector<BezierAnchor> anchors);
    // A smooth path through the waypoints, Catmull-Rom style: at each waypoint the path runs
    // parallel to the line from the previous to the next waypoint (along the leg at the ends),
    // and each handle is a third of its leg long, so uneven spacing never makes the path
    // overshoot or loop. Waypoints on one line give that straight line.
    static BezierPath FromWaypoints(const std::vector<Vec3>& waypoints);

    const std::vector<BezierAnchor>& anchors() const { return anchors_; }
    int segmentCount() const { return anchors_.size() < 2 ? 0 : int(anchors_.size()) - 1; }

    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    Vec3 PointAtDistance(float distance) const;
    // Unit tangent in the direction of travel; +Z for a path without length.
    Vec3 TangentAtDistance(float distance) const;
    Quat RotationAtDistance(float distance) const;

    // The same path carried through an affine transform (exact: Bezier curves follow their
    // control points).
    BezierPath Transformed(const Mat4& matrix) const;

    // Two rails `width` apart (centre to centre) on sleepers every `spacing` along the path,
    // as boxes, in the path's space. Sleepers are centred on the path's length; a spacing of
    // zero or less gives rails only; a width of zero or less, or a path without length, an
    // empty mesh.
    TrackMesh BuildTrackMesh(float width, float spacing) const;

  private:
    struct Location {
        int segment;
        float t;
    };
    Location Locate(float distance) const;
    Vec3 Point(int segment, float t) const;
    Vec3 Derivative(int segment, float t) const;
    Vec3 Tangent(const Location& at) const;
    float ArcLength(int segment, float t0, float t1) const;

    std::vector<BezierAnchor> anchors_;
    // Distance from the start at each sample: segment s, step k sits at s * kSamples + k.
    std::vector<float> cumulative_;
};

}  // namespace engine
