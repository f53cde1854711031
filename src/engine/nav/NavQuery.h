#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/DetourPtr.h"

namespace engine::nav_detail {

struct PolyPoint {
    dtPolyRef ref = 0;
    glm::vec3 pos{0.0f};
};

// Point and path queries on one navmesh, with the walk filter and the placement search box.
class NavQuery {
  public:
    NavQuery(const dtNavMesh& mesh, glm::vec3 searchExtents);

    std::optional<PolyPoint> Nearest(glm::vec3 pos) const;
    // The same search in a box of the given half size.
    std::optional<PolyPoint> Nearest(glm::vec3 pos, glm::vec3 extents) const;
    glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 offset) const;
    std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;
    // Corners of the straight path through `polys`, from `from` to `to` (both inside them).
    std::vector<glm::vec3> StraightPath(glm::vec3 from, glm::vec3 to, const dtPolyRef* polys,
                                        int count) const;

  private:
    struct Corners {
        std::array<float, DT_VERTS_PER_POLYGON * 3> xyz{};
        int count = 0;  // none: no such polygon
    };
    struct Wall {
        glm::vec3 a{0.0f};
        glm::vec3 b{0.0f};
    };

    // The reachable point nearest `target` from `start`, and the polygon it lies in.
    PolyPoint Reach(const PolyPoint& start, glm::vec3 target) const;
    // `point`, held on `wall` of its polygon, moved a hair into that polygon.
    PolyPoint Inside(PolyPoint point, const Wall& wall) const;
    Corners CornersOf(dtPolyRef ref) const;

    DetourPtr<dtNavMeshQuery> query_;
    dtQueryFilter filter_;
    glm::vec3 extents_;
};

float PathLength(const std::vector<glm::vec3>& points);

}  // namespace engine::nav_detail
