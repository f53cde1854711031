#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavAgentParams.h"

namespace engine {

class NavWorld;

// An agent of the scene's crowd. While active and enabled (and a navmesh is baked) it stands on
// the navmesh; the navigation stage moves its object along the agent and turns it along its
// velocity. Disabling takes it off the navmesh, dropping its path; enabling puts it back on the
// polygon nearest to where its object stands. Moving the object by hand does not move the
// agent: use Warp.
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    // Read when the agent goes onto the navmesh.
    float radius = 0.4f;
    float height = 2.0f;
    float angularSpeed = 360.0f;  // degrees per second the object turns toward its velocity
    bool updatePosition = true;
    bool updateRotation = true;

    // False when the agent is off the navmesh or no polygon is near `target`.
    bool SetDestination(const Vec3& target);
    // Where the agent is heading (snapped to the navmesh); its position when it has no target.
    Vec3 destination() const;
    bool hasDestination() const;
    // A stopped agent keeps its path and its destination; the flag survives disabling.
    void Stop();
    void Resume();
    bool isStopped() const { return stopped_; }
    // Along the path; 0 without a destination or off the navmesh.
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const { return id_.has_value(); }
    // Places agent and object on the polygon nearest to `position`; false when off the navmesh.
    bool Warp(const Vec3& position);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavigationModule;

    NavWorld* World() const;
    // Onto the navmesh at the object's position, when there is one and the agent is not on it.
    void Place();
    void TakeOff();
    // Pushes changed speed and acceleration to the crowd of `world`, the one it is on.
    void SyncParams(NavWorld& world);

    std::optional<NavAgentId> id_;
    bool stopped_ = false;
    float appliedSpeed_ = 0.0f;
    float appliedAcceleration_ = 0.0f;
};

}  // namespace engine
