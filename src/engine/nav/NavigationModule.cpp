#include "engine/nav/NavigationModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavWorld.h"

namespace engine {

NavigationModule::NavigationModule() = default;
NavigationModule::~NavigationModule() = default;

void NavigationModule::Bake(const NavBuildInput& input) {
    auto fresh = std::make_unique<NavWorld>(input);
    Unload();
    world_ = std::move(fresh);
    for (const Ref<NavMeshObstacle>& obstacle : obstacles_) {
        if (obstacle && obstacle->isActiveAndEnabled()) obstacle->Carve(*world_);
    }
    // Cut first, so that an agent standing where an obstacle is goes to its edge.
    world_->UpdateObstacles();
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent && agent->isActiveAndEnabled()) agent->Place();
    }
}

void NavigationModule::Unload() {
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent) agent->id_.reset();
    }
    for (const Ref<NavMeshObstacle>& obstacle : obstacles_) {
        if (obstacle) obstacle->id_.reset();
    }
    world_.reset();
}

Vec3 NavigationModule::MoveAlongSurface(const Vec3& from, const Vec3& offset) const {
    return world_ ? world_->MoveAlongSurface(from, offset) : from + offset;
}

void NavigationModule::Navigate(Scene&, float deltaTime) {
    if (!world_) return;
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent && agent->id_) agent->SyncParams();
    }
    world_->Update(deltaTime);
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent && agent->id_) MoveObject(*agent, deltaTime);
    }
}

void NavigationModule::MoveObject(NavMeshAgent& agent, float deltaTime) const {
    Transform& transform = agent.transform();
    if (agent.updatePosition) transform.SetPosition(world_->Position(*agent.id_));
    const float maxTurn = agent.angularSpeed * deltaTime;
    if (!agent.updateRotation || maxTurn <= 0.0f) return;
    Vec3 heading = world_->Velocity(*agent.id_);
    heading.y = 0.0f;
    if (glm::dot(heading, heading) < 1e-4f) return;  // standing: keep facing the same way
    const Quat current = transform.rotation();
    const Quat target = LookRotation(heading);
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
    const float angle = 2.0f * std::acos(cosHalf) * kRad2Deg;
    transform.SetRotation(angle <= maxTurn ? target
                                           : SlerpClamped(current, target, maxTurn / angle));
}

void NavigationModule::Register(NavMeshAgent& agent) {
    agents_.emplace_back(agent);
}

void NavigationModule::Register(NavMeshObstacle& obstacle) {
    obstacles_.emplace_back(obstacle);
}

void NavigationModule::Unregister(NavMeshAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; });
}

void NavigationModule::Unregister(NavMeshObstacle& obstacle) {
    std::erase_if(obstacles_,
                  [&](const Ref<NavMeshObstacle>& o) { return !o || o.get() == &obstacle; });
}

}  // namespace engine
