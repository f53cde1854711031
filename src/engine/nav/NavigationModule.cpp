#include "engine/nav/NavigationModule.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ThreadPriority.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavError.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavWorld.h"

namespace engine {

NavigationModule::NavigationModule() = default;
NavigationModule::~NavigationModule() = default;

void NavigationModule::Bake(const NavBuildInput& input) {
    Adopt({std::make_unique<NavWorld>(input), {}});
}

NavigationModule::Baked NavigationModule::BakeAndCut(const NavBuildInput& input,
                                                     std::future<std::vector<NavCylinder>> cuts) {
    Baked baked{std::make_unique<NavWorld>(input), {}};
    for (const NavCylinder& cut : cuts.get()) {
        try {
            baked.ids.emplace_back(baked.world->AddCylinder(cut));
        } catch (const NavError&) {
            baked.ids.emplace_back();  // cut again when it arrives, where the error is logged
        }
    }
    baked.world->UpdateObstacles();
    return baked;
}

void NavigationModule::BakeInBackground(Scene& scene, NavBuildInput input, std::string what,
                                        std::function<void()> onBaked) {
    FinishBake(scene);
    // Rebuilding the tiles round every tree and rock is most of a level's bake: done there too,
    // the frame the navmesh arrives in has only what changed meanwhile left to cut. The
    // obstacles are taken at the end of the frame, when the level that asked has woken whole.
    cutsToSend_ = {};
    cutsSent_ = false;
    pending_ = std::async(std::launch::async,
                          [input = std::move(input), cuts = cutsToSend_.get_future()]() mutable {
                              LowerThisThreadPriority();  // the frames drawn meanwhile come first
                              return BakeAndCut(input, std::move(cuts));
                          });
    pendingSince_ = scene.time().frameCount;
    pendingWhat_ = std::move(what);
    onBaked_ = std::move(onBaked);
}

void NavigationModule::SendCuts() {
    if (cutsSent_) return;
    cutsSent_ = true;
    pendingCuts_.clear();
    std::vector<NavCylinder> cuts;
    for (const Ref<NavMeshObstacle>& obstacle : obstacles_) {
        if (!obstacle || !obstacle->isActiveAndEnabled()) continue;
        pendingCuts_.push_back({obstacle, obstacle->Cut()});
        cuts.push_back(pendingCuts_.back().cut);
    }
    cutsToSend_.set_value(std::move(cuts));
}

void NavigationModule::EndOfFrame(Scene&) {
    SendCuts();
}

void NavigationModule::FinishBake(Scene& scene) {
    if (!pending_.valid()) return;
    SendCuts();
    const std::function<void()> onBaked = std::move(onBaked_);
    onBaked_ = nullptr;
    const std::vector<PendingCut> cuts = std::move(pendingCuts_);
    pendingCuts_.clear();
    try {
        Adopt(pending_.get(), cuts);
    } catch (const NavError& e) {
        Unload();
        scene.log().Error(std::string(e.what()) + " in " + pendingWhat_ +
                          ": playing on without a navmesh");
        return;
    }
    if (onBaked) onBaked();
}

void NavigationModule::Adopt(Baked baked, const std::vector<PendingCut>& cuts) {
    Unload();
    world_ = std::move(baked.world);
    // A cut made with the bake is kept by its obstacle if it is still enabled and where it was;
    // the others are taken out and the obstacle cut anew.
    std::unordered_map<const NavMeshObstacle*, std::size_t> made;
    for (std::size_t i = 0; i < baked.ids.size(); ++i)
        if (baked.ids[i] && cuts[i].obstacle) made.emplace(cuts[i].obstacle.get(), i);
    std::vector<bool> kept(baked.ids.size(), false);
    for (const Ref<NavMeshObstacle>& obstacle : obstacles_) {
        if (!obstacle || !obstacle->isActiveAndEnabled()) continue;
        const auto it = made.find(obstacle.get());
        if (it != made.end() && !kept[it->second] && cuts[it->second].cut == obstacle->Cut()) {
            obstacle->TakeCut(*baked.ids[it->second], cuts[it->second].cut);
            kept[it->second] = true;
        } else {
            obstacle->Carve(*world_);
        }
    }
    for (std::size_t i = 0; i < baked.ids.size(); ++i)
        if (baked.ids[i] && !kept[i]) world_->Remove(*baked.ids[i]);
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
    // The surface is on its way: stepping off it now could leave the player off the island.
    if (pending_.valid() && !waitForBake_) return from;
    if (!world_) return from + offset;
    return SlideRoundObstacle(from, offset, world_->MoveAlongSurface(from, offset));
}

// An obstacle cut into the navmesh is a polygon with flat faces a few cells wide, and where the
// cut crosses a tile border its two halves need not meet, leaving a notch: a step that meets a
// face squarely, or runs into a notch, would stop there although the tree or building behind
// it is round. When the navmesh holds most of a step back, the step is taken again from where
// it began with its part aimed at the obstacle's centre removed, as a round body would turn it;
// only a step aimed at the very centre stays put.
Vec3 NavigationModule::SlideRoundObstacle(const Vec3& from, const Vec3& offset,
                                          const Vec3& to) const {
    const Vec2 wanted(offset.x, offset.z);
    const Vec2 left = wanted - Vec2(to.x - from.x, to.z - from.z);
    if (glm::dot(left, left) < 0.25f * glm::dot(wanted, wanted)) return to;  // mostly taken
    const NavMeshObstacle* round = nullptr;
    float nearest = 0.0f;
    const float margin = world_->Settings().agentRadius + 2.0f * world_->Settings().cellSize;
    for (const Ref<NavMeshObstacle>& obstacle : obstacles_) {
        if (!obstacle || !obstacle->id_) continue;
        const float gap = glm::distance(Vec2(from.x, from.z),
                                        Vec2(obstacle->cutCentre_.x, obstacle->cutCentre_.z)) -
                          obstacle->cutRadius_;
        if (gap <= margin && (!round || gap < nearest)) round = obstacle.get(), nearest = gap;
    }
    if (!round) return to;
    const Vec2 away(from.x - round->cutCentre_.x, from.z - round->cutCentre_.z);
    if (glm::dot(away, away) < 1e-8f) return to;
    const Vec2 normal = glm::normalize(away);
    const float into = glm::dot(wanted, normal);
    if (into >= 0.0f) return to;  // held by something else: it was not pushing into this one
    const Vec2 along = wanted - into * normal;
    if (glm::dot(along, along) < 1e-10f) return to;
    return world_->MoveAlongSurface(from, Vec3(along.x, 0.0f, along.y));
}

Vec3 NavigationModule::NearestWalkablePoint(const Vec3& pos, float reach) const {
    if (!world_) return pos;
    return world_->NearestPointWithin(pos, reach).value_or(pos);
}

void NavigationModule::Navigate(Scene& scene, float deltaTime) {
    if (pending_.valid() && scene.time().frameCount > pendingSince_ &&
        (waitForBake_ || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        FinishBake(scene);
    if (!world_) return;
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent && agent->id_) agent->SyncParams(*world_);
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
