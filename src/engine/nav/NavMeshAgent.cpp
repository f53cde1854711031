/*
 * Ties a component to one agent in the crowd of the scene's NavWorld through the optional id_.
 * Place fills the id and TakeOff clears it; in between, calls are passed on to the world, which is
 * looked up afresh each time. While the id is empty, setters only keep their flag or return false,
 * and getters fall back to zero or the object's own position. World() is not checked once an id is
 * held, so an id must not outlast its world.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationModule.h"

namespace engine {

NavWorld* NavMeshAgent::World() const {
    NavigationModule* module = scene().GetModule<NavigationModule>();
    return module ? module->world() : nullptr;
}

void NavMeshAgent::Awake() {
    scene().Module<NavigationModule>().Register(*this);
}

void NavMeshAgent::OnEnable() {
    Place();
}

void NavMeshAgent::OnDisable() {
    TakeOff();
}

void NavMeshAgent::OnDestroy() {
    if (auto* module = scene().GetModule<NavigationModule>()) module->Unregister(*this);
}

void NavMeshAgent::Place() {
    NavWorld* world = World();
    // A held id makes a repeated call harmless: no second agent is added.
    if (world == nullptr || id_) return;
    id_ = world->AddAgent(transform().position(), {radius, height, speed, acceleration});
    if (!id_) {
        scene().log().Warning("navigation: agent on '" + gameObject().name() +
                              "' is too far from the navmesh (or the crowd is full)");
        return;
    }
    appliedSpeed_ = speed;
    appliedAcceleration_ = acceleration;
    // stopped_ outlives the id, so a Stop made while off the navmesh takes hold here.
    if (stopped_) world->Stop(*id_);
    if (updatePosition) transform().SetPosition(world->Position(*id_));
}

void NavMeshAgent::TakeOff() {
    if (!id_) return;
    if (NavWorld* world = World()) world->RemoveAgent(*id_);
    id_.reset();
}

void NavMeshAgent::SyncParams(NavWorld& world) {
    // The value is recorded as it is sent: a speed changed from 3.5 to 5 goes out once, and the
    // next call finds 5 equal to 5.
    if (speed != appliedSpeed_) world.SetSpeed(*id_, appliedSpeed_ = speed);
    if (acceleration != appliedAcceleration_) {
        world.SetAcceleration(*id_, appliedAcceleration_ = acceleration);
    }
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    return id_ && World()->SetDestination(*id_, target);
}

Vec3 NavMeshAgent::destination() const {
    if (id_) {
        if (const auto d = World()->Destination(*id_)) return *d;
    }
    return transform().position();
}

bool NavMeshAgent::hasDestination() const {
    return id_ && World()->Destination(*id_).has_value();
}

void NavMeshAgent::Stop() {
    stopped_ = true;
    if (id_) World()->Stop(*id_);
}

void NavMeshAgent::Resume() {
    stopped_ = false;
    if (id_) World()->Resume(*id_);
}

float NavMeshAgent::remainingDistance() const {
    return id_ ? World()->RemainingDistance(*id_) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const {
    return id_ ? World()->Velocity(*id_) : Vec3(0.0f);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!id_) return false;
    NavWorld& world = *World();
    if (!world.Warp(*id_, position)) return false;
    if (updatePosition) transform().SetPosition(world.Position(*id_));
    return true;
}

}  // namespace engine
