/*
 * Joins the baked navmesh with its tile cache, queries and crowd: obstacle calls go to the cache,
 * agent calls to the crowd, point and path calls to the query. Adding or removing a cylinder only
 * queues a request, and obstaclesChanged_ records that the tiles lag behind. UpdateObstacles works
 * the queue off and rebuilds the tiles, and Update runs it before the agents move. Until then
 * queries and agents work on the old tiles.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/nav/NavBaker.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavQuery.h"

namespace engine {

using nav_detail::NavCrowd;
using nav_detail::NavMeshData;
using nav_detail::NavQuery;

// Member order matters: data_ bakes the mesh before query_ and crowd_ are built on it, and since
// members are destroyed in reverse, the mesh outlives both.
NavWorld::NavWorld(const NavBuildInput& input)
    : settings_(input.settings),
      data_(std::make_unique<NavMeshData>(nav_detail::BakeNavMesh(input))),
      query_(std::make_unique<NavQuery>(*data_->mesh, settings_.searchExtents)),
      crowd_(std::make_unique<NavCrowd>(*data_->mesh, settings_)) {}

// Defined here because the unique_ptrs need complete types to delete, and the header only declares
// them.
NavWorld::~NavWorld() = default;
// A move hands over the pointers, not what they point to, so the mesh keeps its address for the
// query and crowd built on it.
NavWorld::NavWorld(NavWorld&&) noexcept = default;
NavWorld& NavWorld::operator=(NavWorld&&) noexcept = default;

NavObstacleId NavWorld::AddCylinder(glm::vec3 base, float radius, float height) {
    // Dynamic obstacles are cut after erosion, so they grow by the agent radius here; the base
    // reaches down a little so that it covers the ground it stands on.
    const float reach = settings_.maxClimb + settings_.cellHeight;
    // The height grows by the same reach, so the top stays put: with a reach of 0.6, a cylinder 2
    // high on y = 1 runs from 0.4 to 3.
    const float pos[3] = {base.x, base.y - reach, base.z};
    dtObstacleRef ref = 0;
    dtStatus status =
        data_->cache->addObstacle(pos, radius + settings_.agentRadius, height + reach, &ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        UpdateObstacles();  // the request queue is full: drain it and try again
        status =
            data_->cache->addObstacle(pos, radius + settings_.agentRadius, height + reach, &ref);
    }
    if (dtStatusFailed(status)) {
        throw NavError("could not add a cylinder obstacle (at most " +
                       std::to_string(settings_.maxObstacles) + ")");
    }
    // Set after the retry, because the drain clears the flag while this new request is still
    // waiting in the queue.
    obstaclesChanged_ = true;
    return ref;
}

void NavWorld::Remove(NavObstacleId id) {
    const dtTileCacheObstacle* obstacle = data_->cache->getObstacleByRef(id);
    // Removal is only queued, so a bad id has to be caught here to be reported to the caller.
    if (obstacle == nullptr || obstacle->state == DT_OBSTACLE_EMPTY ||
        obstacle->state == DT_OBSTACLE_REMOVING) {
        throw NavError("unknown obstacle id " + std::to_string(id));
    }
    dtStatus status = data_->cache->removeObstacle(id);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        UpdateObstacles();
        status = data_->cache->removeObstacle(id);
    }
    if (dtStatusFailed(status)) throw NavError("could not remove obstacle " + std::to_string(id));
    obstaclesChanged_ = true;
}

void NavWorld::UpdateObstacles() {
    if (!obstaclesChanged_) return;  // nothing queued: the tiles stand as they are
    crowd_->MeshChanged();
    bool upToDate = false;
    while (!upToDate) {
        // One call rebuilds at most one tile, hence the loop. On a failure obstaclesChanged_ stays
        // set, so the next call tries again.
        if (dtStatusFailed(data_->cache->update(0.0f, data_->mesh.get(), &upToDate))) {
            throw NavError("could not rebuild navmesh tiles around obstacles");
        }
    }
    obstaclesChanged_ = false;
}

// Placement sees the tiles as last rebuilt; call UpdateObstacles first if queued cylinders must
// count.
std::optional<NavAgentId> NavWorld::AddAgent(glm::vec3 pos, const NavAgentParams& params) {
    return crowd_->Add(pos, params);
}

void NavWorld::RemoveAgent(NavAgentId id) {
    crowd_->Remove(id);
}
bool NavWorld::HasAgent(NavAgentId id) const {
    return crowd_->Has(id);
}
bool NavWorld::SetDestination(NavAgentId id, glm::vec3 pos) {
    return crowd_->SetDestination(id, pos);
}
std::optional<glm::vec3> NavWorld::Destination(NavAgentId id) const {
    return crowd_->Destination(id);
}
void NavWorld::Stop(NavAgentId id) {
    crowd_->Stop(id);
}
void NavWorld::Resume(NavAgentId id) {
    crowd_->Resume(id);
}
bool NavWorld::IsStopped(NavAgentId id) const {
    return crowd_->IsStopped(id);
}
float NavWorld::RemainingDistance(NavAgentId id) const {
    return crowd_->RemainingDistance(id);
}
glm::vec3 NavWorld::Velocity(NavAgentId id) const {
    return crowd_->Velocity(id);
}
glm::vec3 NavWorld::Position(NavAgentId id) const {
    return crowd_->Position(id);
}
bool NavWorld::Warp(NavAgentId id, glm::vec3 pos) {
    return crowd_->Warp(id, pos);
}
void NavWorld::SetSpeed(NavAgentId id, float speed) {
    crowd_->SetSpeed(id, speed);
}
void NavWorld::SetAcceleration(NavAgentId id, float acceleration) {
    crowd_->SetAcceleration(id, acceleration);
}

void NavWorld::Update(float dt) {
    // Cut first, so that the agents take this step on the current tiles.
    UpdateObstacles();
    crowd_->Update(dt);
}

glm::vec3 NavWorld::MoveAlongSurface(glm::vec3 from, glm::vec3 offset) const {
    return query_->MoveAlongSurface(from, offset);
}

std::optional<glm::vec3> NavWorld::NearestPoint(glm::vec3 pos) const {
    const auto hit = query_->Nearest(pos);
    if (!hit) return std::nullopt;
    return hit->pos;
}

std::optional<glm::vec3> NavWorld::NearestPointWithin(glm::vec3 pos, float reach) const {
    // Doubling boxes until one holds a polygon; a hit in a corner of the box may have a nearer
    // rival just outside it, so the box is grown once more to hold the whole circle of the hit.
    glm::vec3 extents = settings_.searchExtents;
    for (;;) {
        if (const auto hit = query_->Nearest(pos, extents)) {
            // With a half size of 4, a hit offset by (3.5, 3.5) is 4.95 away, so a polygon 4.5
            // away along one axis could have been missed. The second search uses a half size of
            // 4.95.
            const float flat = glm::length(glm::vec2(hit->pos.x - pos.x, hit->pos.z - pos.z));
            if (flat <= std::min(extents.x, extents.z)) return hit->pos;
            const auto closer = query_->Nearest(pos, {flat, extents.y, flat});
            return closer ? closer->pos : hit->pos;
        }
        if (extents.x >= reach && extents.z >= reach) return std::nullopt;
        // With search extents of 2 and a reach of 10, the half sizes tried are 2, 4, 8 and 10. The
        // max keeps an axis that starts wider than the reach from shrinking.
        extents.x = std::min(extents.x * 2.0f, std::max(reach, settings_.searchExtents.x));
        extents.z = std::min(extents.z * 2.0f, std::max(reach, settings_.searchExtents.z));
    }
}

std::vector<glm::vec3> NavWorld::FindPath(glm::vec3 from, glm::vec3 to) const {
    return query_->FindPath(from, to);
}

}  // namespace engine
