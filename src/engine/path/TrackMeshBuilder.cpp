/*
 * Turns a path into box geometry. Each public build starts from an empty mesh, appends quads to it
 * and hands it out by move, so one builder can be used repeatedly. Parts are placed from frames
 * sampled along the path, with sizes scaled by the track width. The path is held by reference and
 * must outlive the builder.
 */
#include "engine/path/TrackMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/path/BezierPath.h"

namespace engine {

TrackMesh BezierPath::BuildTrackMesh(float width, float spacing) const {
    return TrackMeshBuilder(*this, width, spacing).Build();
}

TrackMesh TrackMeshBuilder::Build() {
    mesh_ = {};
    if (Drawable()) {
        AddRails();
        AddSleepers();
    }
    return std::move(mesh_);
}

TrackMesh TrackMeshBuilder::BuildRails() {
    mesh_ = {};
    if (Drawable()) AddRails();
    return std::move(mesh_);
}

TrackMesh TrackMeshBuilder::BuildSleepers() {
    mesh_ = {};
    if (Drawable()) AddSleepers();
    return std::move(mesh_);
}

bool TrackMeshBuilder::Drawable() const {
    return width_ > 0.0f && path_.Length() > 0.0f;
}

void TrackMeshBuilder::AddRails() {
    AddRail(-1.0f);
    AddRail(1.0f);
}

void TrackMeshBuilder::AddSleepers() {
    // Written as a negation so that a NaN spacing is turned away along with zero and negative
    // ones.
    if (!(spacing_ > 0.0f)) return;
    const float length = path_.Length();
    // A length of 10 with spacing 3 gives floor(3.33) + 1 = 4 sleepers; first is 0.5 * (10 - 9) =
    // 0.5, so they sit at 0.5, 3.5, 6.5 and 9.5.
    const int count = static_cast<int>(std::floor(length / spacing_)) + 1;
    const float first = 0.5f * (length - spacing_ * float(count - 1));
    for (int i = 0; i < count; ++i)
        AddSleeper(first + spacing_ * float(i));
}

TrackMeshBuilder::Frame TrackMeshBuilder::FrameAt(float distance) const {
    const Quat q = path_.RotationAtDistance(distance);
    return {path_.PointAtDistance(distance), Rotate(q, Vec3(1, 0, 0)), Rotate(q, Vec3(0, 1, 0)),
            Rotate(q, Vec3(0, 0, 1))};
}

void TrackMeshBuilder::AddQuad(const std::array<Vec3, 4>& c, const Vec3& normal) {
    // Each quad gets four vertices of its own, since neighbouring faces need different normals at
    // a shared corner.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec3& p : c) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
    }
    // The winding is taken from the geometry, so callers may pass corners in either direction
    // round the quad.
    const bool facing = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), normal) >= 0.0f;
    const std::array<std::uint32_t, 6> order = facing
                                                   ? std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}
                                                   : std::array<std::uint32_t, 6>{0, 2, 1, 0, 3, 2};
    for (std::uint32_t i : order)
        mesh_.indices.push_back(base + i);
}

void TrackMeshBuilder::AddRail(float side) {
    const float length = path_.Length();
    // A length of 1.1 gives ceil(4.4) = 5 pieces of 0.22 each, so no piece is longer than
    // kRailStep.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kRailStep)));
    const float half = 0.5f * kRailSize * width_;
    const float centre = side * 0.5f * width_;
    const float bottom = kSleeperHeight * width_;
    const float top = bottom + kRailSize * width_;
    // Corners of the cross-section as (across, up), going round it.
    const std::array<Vec2, 4> section = {Vec2(centre - half, bottom), Vec2(centre + half, bottom),
                                         Vec2(centre + half, top), Vec2(centre - half, top)};
    auto corner = [&](const Frame& f, int i) {
        return f.origin + f.right * section[i].x + f.up * section[i].y;
    };

    Frame from = FrameAt(0.0f);
    AddQuad({corner(from, 0), corner(from, 1), corner(from, 2), corner(from, 3)}, -from.forward);
    for (int p = 1; p <= pieces; ++p) {
        const Frame to = FrameAt(length * float(p) / float(pieces));
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            // Face i runs from corner i to corner j; its normal points away from the rail axis.
            const Vec3 mid = 0.5f * (corner(from, i) + corner(from, j));
            const Vec3 axis = from.origin + from.right * centre + from.up * (0.5f * (bottom + top));
            const Vec3 normal = glm::normalize(mid - axis);
            AddQuad({corner(from, i), corner(from, j), corner(to, j), corner(to, i)}, normal);
        }
        // Starting the next piece from this same frame makes the cross-sections coincide, leaving
        // no gap at a bend.
        from = to;
    }
    AddQuad({corner(from, 0), corner(from, 1), corner(from, 2), corner(from, 3)}, from.forward);
}

void TrackMeshBuilder::AddSleeper(float distance) {
    const Frame f = FrameAt(distance);
    const Vec3 x = f.right * (0.5f * kSleeperLength * width_);
    const Vec3 y = f.up * (0.5f * kSleeperHeight * width_);
    // A half depth: with width 2 and spacing 0.4 the depth is min(0.3, 0.2) = 0.2, so close
    // sleepers do not run together.
    const Vec3 z = f.forward * (0.5f * std::min(kSleeperDepth * width_, 0.5f * spacing_));
    // Raising the centre by half the height puts the underside at path level and the top where the
    // rails begin.
    const Vec3 c = f.origin + y;
    const std::array<Vec3, 3> axes = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        const Vec3 n = axes[a];
        const Vec3 u = axes[(a + 1) % 3];
        const Vec3 v = axes[(a + 2) % 3];
        for (float s : {1.0f, -1.0f}) {
            const Vec3 centre = c + s * n;
            AddQuad({centre - u - v, centre + u - v, centre + u + v, centre - u + v},
                    s * glm::normalize(n));
        }
    }
}

}  // namespace engine
