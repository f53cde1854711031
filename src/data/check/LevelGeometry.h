#pragma once

#include <vector>

#include "engine/core/Math.h"

class Level;

namespace engine {
class GroundRenderer;
class PhysicsWorld;
}  // namespace engine

namespace content_check {

float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b);

// The level's walkable ground (its ground outlines) and the "Hot Trigger" objects that enemy
// patrols keep away from.
class LevelGeometry {
  public:
    // Patrol points lie within this much of the patrol origin on x and z.
    static constexpr float kPatrolHalfSize = 4.0f;
    // A patrol point closer than this to a "Hot Trigger" collider is drawn again.
    static constexpr float kHotTriggerClearance = 1.25f;

    explicit LevelGeometry(const Level& level);

    bool OnGround(const engine::Vec3& point) const;
    bool NearHotTrigger(const engine::Vec3& point) const;
    // The share of a grid over the patrol square around `origin` that is ground and clear.
    float FreePatrolShare(const engine::Vec3& origin) const;

  private:
    std::vector<const engine::GroundRenderer*> grounds_;
    const engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace content_check
