#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/path/TrackMesh.h"

namespace engine {

class BezierPath;

// Lays a track along a path: each rail is a box swept along the path, each sleeper a box
// across it. Sizes follow the track width so that a wider track keeps its look.
class TrackMeshBuilder {
  public:
    // Fractions of the track width.
    static constexpr float kRailSize = 0.08f;       // rail cross-section, square
    static constexpr float kSleeperLength = 1.3f;   // across the track
    static constexpr float kSleeperHeight = 0.06f;  // rails sit on top
    static constexpr float kSleeperDepth = 0.15f;   // along the track, at most half the spacing
    // Length of the straight pieces a rail is made of.
    static constexpr float kRailStep = 0.25f;

    TrackMeshBuilder(const BezierPath& path, float width, float spacing)
        : path_(path), width_(width), spacing_(spacing) {}

    // Rails and sleepers in one mesh, or either alone (to draw them in materials of their own).
    TrackMesh Build();
    TrackMesh BuildRails();
    TrackMesh BuildSleepers();

  private:
    struct Frame {
        Vec3 origin, right, up, forward;
    };
    bool Drawable() const;
    void AddRails();
    void AddSleepers();
    Frame FrameAt(float distance) const;
    void AddRail(float side);
    void AddSleeper(float distance);
    // Indices of a quad a, b, c, d (in order around it), wound to face `normal`.
    void AddQuad(const std::array<Vec3, 4>& corners, const Vec3& normal);

    const BezierPath& path_;
    float width_;
    float spacing_;
    TrackMesh mesh_;
};

}  // namespace engine
