#include "engine/nav/NavQuery.h"

#include <array>

#include <glm/geometric.hpp>

#include "engine/nav/NavBaker.h"
#include "engine/nav/NavError.h"

namespace engine::nav_detail {
namespace {

constexpr int kMaxNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;
constexpr int kMaxVisited = 64;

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

glm::vec3 NavQuery::MoveAlongSurface(glm::vec3 from, glm::vec3 offset) const {
    const auto start = Nearest(from);
    if (!start) return from;
    const glm::vec3 target = start->pos + glm::vec3(offset.x, 0.0f, offset.z);
    glm::vec3 result = start->pos;
    std::array<dtPolyRef, kMaxVisited> visited{};
    int visitedCount = 0;
    const dtStatus status =
        query_->moveAlongSurface(start->ref, Ptr(start->pos), Ptr(target), &filter_, Ptr(result),
                                 visited.data(), &visitedCount, kMaxVisited);
    if (dtStatusFailed(status) || visitedCount == 0) return start->pos;
    // The move works in the plane; the height comes from the polygon it ended on.
    glm::vec3 onSurface = result;
    if (dtStatusFailed(
            query_->closestPointOnPoly(visited[static_cast<std::size_t>(visitedCount - 1)],
                                       Ptr(result), Ptr(onSurface), nullptr))) {
        return start->pos;
    }
    return onSurface;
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
