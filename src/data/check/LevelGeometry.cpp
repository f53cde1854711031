/*
 * Answers where an enemy patrol could go in a level. Construction gathers the ground outlines and
 * the shapes of the enabled hot trigger colliders; the queries then test points against both. The
 * two patrol queries share one grid walk over the square round an origin, one counting the free
 * points and the other stopping at the first that fits. Ground renderers are held by pointer, so
 * the level must outlive the object.
 */
#include "data/check/LevelGeometry.h"

#include <algorithm>
#include <cmath>

#include "data/world/Level.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/physics/Collider.h"

namespace content_check {

namespace {

constexpr const char* kHotTrigger = "Hot Trigger";
constexpr float kGridStep = 0.5f;

// Even-odd test: counts the edges that a ray from the point towards larger x crosses. The
// outline's y is compared with z. For a square from (0,0) to (4,4) and the point (1,1), only the
// edge at x = 4 lies beyond it, so one crossing means inside.
bool InsideOutline(const std::vector<engine::Vec2>& outline, float x, float z) {
    bool inside = false;
    // j trails i by one vertex and starts at the last, which closes the outline.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const engine::Vec2& a = outline[i];
        const engine::Vec2& b = outline[j];
        // The first condition holds only for edges whose ends differ in y, so the division never
        // meets zero.
        if ((a.y > z) != (b.y > z) && x < a.x + (z - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

}  // namespace

float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

LevelGeometry::LevelGeometry(const Level& level) {
    // Fewer than three points enclose no area, so such outlines are left out.
    for (const engine::GroundRenderer* ground :
         level.gameObject().GetComponentsInChildren<engine::GroundRenderer>())
        if (ground->outline.size() >= 3) grounds_.push_back(ground);
    for (const engine::Collider* collider :
         level.gameObject().GetComponentsInChildren<engine::Collider>())
        if (collider->gameObject().name() == kHotTrigger && collider->enabled())
            hotShapes_.push_back(collider->worldShape());
}

bool LevelGeometry::OnGround(const engine::Vec3& point) const {
    for (const engine::GroundRenderer* ground : grounds_) {
        // Outlines are in the ground's own space, so the point is converted first; its local
        // height is ignored.
        const engine::Vec3 local = ground->transform().InverseTransformPoint(point);
        if (InsideOutline(ground->outline, local.x, local.z)) return true;
    }
    return false;
}

bool LevelGeometry::NearHotTrigger(const engine::Vec3& point) const {
    const engine::Shape probe = engine::Sphere{point, kHotTriggerClearance};
    return std::any_of(hotShapes_.begin(), hotShapes_.end(),
                       [&](const engine::Shape& shape) { return engine::Overlaps(probe, shape); });
}

namespace {

// Every point of the grid over the patrol square round `origin`, until `visit` returns false.
template <class Visit>
void ForPatrolGrid(const engine::Vec3& origin, Visit visit) {
    const float half = LevelGeometry::kPatrolHalfSize;
    // 2 * 4 / 0.5 is 16 steps, and counting both edges gives 17 * 17 = 289 points.
    const int steps = static_cast<int>(2.0f * half / kGridStep);
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j)
            if (!visit(origin + engine::Vec3(-half + kGridStep * i, 0.0f, -half + kGridStep * j)))
                return;
}

}  // namespace

// Compared with the limit of 0.25, 73 free points of 289 pass (0.253) and 72 do not (0.249).
float LevelGeometry::FreePatrolShare(const engine::Vec3& origin) const {
    int total = 0;
    int free = 0;
    ForPatrolGrid(origin, [&](const engine::Vec3& point) {
        ++total;
        if (OnGround(point) && !NearHotTrigger(point)) ++free;
        return true;
    });
    return total ? static_cast<float>(free) / static_cast<float>(total) : 0.0f;
}

std::optional<engine::Vec3> LevelGeometry::UncoveredPatrolPoint(const engine::Vec3& origin,
                                                                const engine::Vec3& centre,
                                                                float radius) const {
    std::optional<engine::Vec3> found;
    ForPatrolGrid(origin, [&](const engine::Vec3& point) {
        if (HorizontalDistance(point, centre) < radius && OnGround(point) && !NearHotTrigger(point))
            found = point;
        // Returning false once a point is found ends the walk, so the result is the first match,
        // from the lowest x and z upwards.
        return !found;
    });
    return found;
}

}  // namespace content_check
