#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

class Level;

namespace engine {
class GroundRenderer;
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

    // Takes the collider shapes as they are: make it once the level has woken.
    explicit LevelGeometry(const Level& level);

    bool OnGround(const engine::Vec3& point) const;
    bool NearHotTrigger(const engine::Vec3& point) const;
    // The share of a grid over the patrol square around `origin` that is ground and clear.
    float FreePatrolShare(const engine::Vec3& origin) const;
    // A point of that grid that is ground, lies within `radius` of `centre` (on x and z) and has
    // no "Hot Trigger" near, if there is one: a patrol could be sent there.
    std::optional<engine::Vec3> UncoveredPatrolPoint(const engine::Vec3& origin,
                                                     const engine::Vec3& centre,
                                                     float radius) const;

  private:
    std::vector<const engine::GroundRenderer*> grounds_;
    // The shapes of the "Hot Trigger" colliders, as the physics query tests them.
    std::vector<engine::Shape> hotShapes_;
};

}  // namespace content_check
