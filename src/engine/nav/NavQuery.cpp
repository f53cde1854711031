#include "engine/nav/NavQuery.h"

#include <algorithm>
#include <array>
#include <limits>

#include <DetourCommon.h>
#include <glm/geometric.hpp>

#include "engine/nav/NavBaker.h"
#include "engine/nav/NavError.h"

namespace engine::nav_detail {
namespace {

constexpr int kMaxNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;
constexpr int kMaxVisited = 64;
// The pieces of one polygon's edges: six edges, each cut into a few by the links of a tile border.
constexpr int kMaxSegments = 48;
// How far inside its polygon a point held on a wall is put: far above the rounding of a float
// island coordinate, far below anything seen.
constexpr float kInset = 1e-4f;

const float* Ptr(const glm::vec3& v) {
    return &v.x;
}
float* Ptr(glm::vec3& v) {
    return &v.x;
}

}  // namespace

NavQuery::NavQuery(const dtNavMesh& mesh, glm::vec3 searchExtents)
    : query_(dtAllocNavMeshQuery()), extents_(searchExtents) {
    if (!query_ || dtStatusFailed(query_->init(&mesh, kMaxNodes))) {
        throw NavError("could not initialise a navmesh query");
    }
    filter_.setIncludeFlags(kWalkFlag);
}

std::optional<PolyPoint> NavQuery::Nearest(glm::vec3 pos) const {
    return Nearest(pos, extents_);
}

std::optional<PolyPoint> NavQuery::Nearest(glm::vec3 pos, glm::vec3 extents) const {
    PolyPoint hit;
    const dtStatus status =
        query_->findNearestPoly(Ptr(pos), Ptr(extents), &filter_, &hit.ref, Ptr(hit.pos));
    if (dtStatusFailed(status) || hit.ref == 0) return std::nullopt;
    return hit;
}

// Detour's own moveAlongSurface takes a tile-border edge for a passage as soon as any part of it
// links to the next tile. Where an obstacle's cut meets a tile border, the stretch of the border
// that faces the cut is then neither wall nor passage: a step along it stops dead at the vertex
// where the real wall meets the border, or jumps to the far end of the stretch. This search is
// the same (the reachable point nearest the target, through the polygons near the step), but it
// reads the edges as wall and portal pieces, partial links included.
glm::vec3 NavQuery::MoveAlongSurface(glm::vec3 from, glm::vec3 offset) const {
    const auto start = Nearest(from);
    if (!start) return from;
    const glm::vec3 target = start->pos + glm::vec3(offset.x, 0.0f, offset.z);
    const PolyPoint reached = Reach(*start, target);
    // The move works in the plane; the height comes from the polygon it ended on.
    glm::vec3 onSurface = reached.pos;
    if (dtStatusFailed(
            query_->closestPointOnPoly(reached.ref, Ptr(reached.pos), Ptr(onSurface), nullptr))) {
        return start->pos;
    }
    return onSurface;
}

PolyPoint NavQuery::Reach(const PolyPoint& start, glm::vec3 target) const {
    // Only polygons whose way in lies within the circle over the step can hold its end.
    const glm::vec3 middle = 0.5f * (start.pos + target);
    const float reach = 0.5f * glm::distance(start.pos, target) + 0.001f;
    std::array<dtPolyRef, kMaxVisited> open{};
    open[0] = start.ref;
    int count = 1;
    PolyPoint best = start;
    std::optional<Wall> bestWall;
    float bestDistance = std::numeric_limits<float>::max();
    for (int next = 0; next < count; ++next) {
        const dtPolyRef ref = open[static_cast<std::size_t>(next)];
        const Corners corners = CornersOf(ref);
        if (corners.count == 0) continue;
        if (dtPointInPolygon(Ptr(target), corners.xyz.data(), corners.count)) return {ref, target};

        std::array<float, kMaxSegments * 6> segments{};
        std::array<dtPolyRef, kMaxSegments> neighbours{};
        int segmentCount = 0;
        if (dtStatusFailed(query_->getPolyWallSegments(
                ref, &filter_, segments.data(), neighbours.data(), &segmentCount, kMaxSegments)))
            continue;
        for (int i = 0; i < segmentCount; ++i) {
            const float* a = &segments[static_cast<std::size_t>(i) * 6];
            const float* b = a + 3;
            const dtPolyRef neighbour = neighbours[static_cast<std::size_t>(i)];
            float along = 0.0f;
            if (neighbour == 0) {
                const float distance = dtDistancePtSegSqr2D(Ptr(target), a, b, along);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best.ref = ref;
                    dtVlerp(Ptr(best.pos), a, b, along);
                    bestWall = Wall{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
                }
                continue;
            }
            if (count == kMaxVisited) continue;
            if (std::find(open.begin(), open.begin() + count, neighbour) != open.begin() + count)
                continue;
            if (dtDistancePtSegSqr2D(Ptr(middle), a, b, along) > reach * reach) continue;
            open[static_cast<std::size_t>(count++)] = neighbour;
        }
    }
    return bestWall ? Inside(best, *bestWall) : best;
}

// A point held on a wall lies on its polygon's edge. On a tile border Detour (the crowd moving
// an agent placed there) may count such a point in no polygon and throw it back to a corner, so
// a point held on a straight east-west or north-south wall, as every tile border is, is put a
// hair inside it, square to the wall so that pushing on along it drifts nowhere.
PolyPoint NavQuery::Inside(PolyPoint point, const Wall& wall) const {
    const Corners corners = CornersOf(point.ref);
    if (corners.count == 0) return point;
    glm::vec3 centre(0.0f);
    for (int i = 0; i < corners.count; ++i)
        centre += glm::vec3(corners.xyz[static_cast<std::size_t>(i) * 3], 0.0f,
                            corners.xyz[static_cast<std::size_t>(i) * 3 + 2]);
    centre /= static_cast<float>(corners.count);
    if (wall.a.x == wall.b.x) point.pos.x += centre.x > point.pos.x ? kInset : -kInset;
    if (wall.a.z == wall.b.z) point.pos.z += centre.z > point.pos.z ? kInset : -kInset;
    return point;
}

NavQuery::Corners NavQuery::CornersOf(dtPolyRef ref) const {
    Corners corners;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(query_->getAttachedNavMesh()->getTileAndPolyByRef(ref, &tile, &poly)))
        return corners;
    corners.count = poly->vertCount;
    for (int i = 0; i < poly->vertCount; ++i)
        dtVcopy(&corners.xyz[static_cast<std::size_t>(i) * 3], &tile->verts[poly->verts[i] * 3]);
    return corners;
}

std::vector<glm::vec3> NavQuery::FindPath(glm::vec3 from, glm::vec3 to) const {
    const auto start = Nearest(from);
    const auto end = Nearest(to);
    if (!start || !end) return {};
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int count = 0;
    const dtStatus status = query_->findPath(start->ref, end->ref, Ptr(start->pos), Ptr(end->pos),
                                             &filter_, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return {};
    glm::vec3 goal = end->pos;
    if (polys[static_cast<std::size_t>(count - 1)] != end->ref) {
        // Unreachable: stop at the closest point of the last polygon reached.
        query_->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], Ptr(end->pos),
                                   Ptr(goal), nullptr);
    }
    return StraightPath(start->pos, goal, polys.data(), count);
}

std::vector<glm::vec3> NavQuery::StraightPath(glm::vec3 from, glm::vec3 to, const dtPolyRef* polys,
                                              int count) const {
    std::vector<float> corners(static_cast<std::size_t>(kMaxCorners) * 3);
    int cornerCount = 0;
    query_->findStraightPath(Ptr(from), Ptr(to), polys, count, corners.data(), nullptr, nullptr,
                             &cornerCount, kMaxCorners);
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &corners[static_cast<std::size_t>(i) * 3];
        points.emplace_back(c[0], c[1], c[2]);
    }
    return points;
}

float PathLength(const std::vector<glm::vec3>& points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    return length;
}

}  // namespace engine::nav_detail
