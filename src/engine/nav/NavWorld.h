#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavError.h"

namespace engine {

namespace nav_detail {
struct NavMeshData;
class NavQuery;
class NavCrowd;
}  // namespace nav_detail

using NavObstacleId = unsigned int;

// The navigation of one level: a navmesh baked from the level's ground and static obstacles,
// dynamic cylinder obstacles, a crowd of agents and the queries the player needs.
// Agent and obstacle calls with an unknown id throw NavError.
class NavWorld {
  public:
    // Bakes at once; throws NavError on empty or bad input or when the bake leaves nothing.
    explicit NavWorld(const NavBuildInput& input);
    ~NavWorld();
    NavWorld(NavWorld&&) noexcept;
    NavWorld& operator=(NavWorld&&) noexcept;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    const NavSettings& Settings() const { return settings_; }

    // Dynamic obstacles: the cylinder stands on `base`; agents keep their radius away from it.
    // Changes reach the navmesh at the next Update (or UpdateObstacles).
    NavObstacleId AddCylinder(glm::vec3 base, float radius, float height);
    NavObstacleId AddCylinder(const NavCylinder& c) {
        return AddCylinder(c.base, c.radius, c.height);
    }
    void Remove(NavObstacleId id);
    void UpdateObstacles();

    // Agents. Placement snaps to the nearest polygon; nullopt when there is none or the crowd is
    // full.
    std::optional<NavAgentId> AddAgent(glm::vec3 pos, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool HasAgent(NavAgentId id) const;
    // False when no polygon is near `pos`; the agent then keeps its previous destination.
    bool SetDestination(NavAgentId id, glm::vec3 pos);
    std::optional<glm::vec3> Destination(NavAgentId id) const;
    void Stop(NavAgentId id);
    void Resume(NavAgentId id);
    bool IsStopped(NavAgentId id) const;
    // Along the planned path; 0 without a destination, infinity when no path exists.
    float RemainingDistance(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    glm::vec3 Position(NavAgentId id) const;
    // Places the agent on the polygon nearest to `pos`; a destination it had is planned anew.
    bool Warp(NavAgentId id, glm::vec3 pos);
    void SetSpeed(NavAgentId id, float speed);
    void SetAcceleration(NavAgentId id, float acceleration);

    // Applies obstacle changes, then moves the agents; a zero step moves nothing.
    void Update(float dt);

    // The player's relative step: slides along the edge and never leaves the surface. The
    // offset's y is ignored; the result lies on the surface. Far from the mesh, `from` is returned.
    glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 offset) const;
    std::optional<glm::vec3> NearestPoint(glm::vec3 pos) const;
    // The nearest point of any polygon up to `reach` away in the ground plane, however far that
    // is from the placement box (a point stranded out at sea comes back to the shore).
    std::optional<glm::vec3> NearestPointWithin(glm::vec3 pos, float reach) const;
    // Corners from start to goal, both snapped to the mesh; empty when either is off it. An
    // unreachable goal gives the path to the closest reachable point.
    std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;

  private:
    NavSettings settings_;
    std::unique_ptr<nav_detail::NavMeshData> data_;
    std::unique_ptr<nav_detail::NavQuery> query_;
    std::unique_ptr<nav_detail::NavCrowd> crowd_;
    bool obstaclesChanged_ = false;  // since the tiles were last rebuilt
};

}  // namespace engine
