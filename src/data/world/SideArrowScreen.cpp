/*
 * Each frame Update picks a camera, tests whether the target lies within the view and shows or
 * hides the arrow by that result. When it shows, PointAt flattens the way from center to target
 * into a ground direction, which ScreenDirection converts for both the arrow's turn and its place
 * on the border. The two therefore agree on one direction.
 */
#include "data/world/SideArrowScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/graphics/CameraBrain.h"
#include "engine/graphics/CameraView.h"
#include "engine/ui/RectTransform.h"

namespace {

// Very short vectors become zero instead of being divided by a tiny length; the callers read zero
// as no direction.
engine::Vec3 NormalizedOrZero(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : engine::Vec3(0.0f);
}

}  // namespace

// Hiding by scale leaves the object itself active, so Update keeps running and can show it again.
// The early return relies on `active` matching the current scale.
void SideArrowScreen::Active(bool status) {
    if (status == active) return;
    transform().SetLocalScale(engine::Vec3(status ? 1.0f : 0.0f));
    active = status;
}

SideArrowScreen& SideArrowScreen::PreStart(engine::Ref<engine::Camera> camera,
                                           engine::Ref<engine::GameObject> origin,
                                           engine::Ref<engine::GameObject> pointAt) {
    cam = camera;
    center = origin;
    target = pointAt;
    work = true;
    return *this;
}

// The inequality works as a switch: with hideIfOnScreen true the arrow shows while the target is
// out of bounds, with false while it is within them.
void SideArrowScreen::Update() {
    const engine::Camera* camera = ViewCamera();
    // Without a camera or an origin there is no direction to show.
    if (camera && center && target && work &&
        hideIfOnScreen !=
            WorldPointInScreenBounds(target->transform().position(), *camera, treshold)) {
        Active(true);
        PointAt(*camera);
    } else {
        Active(false);
    }
}

// Height is left out, so a target straight above or below center gives a zero direction: the
// element then sits mid-screen with only arrowImageAngle applied.
void SideArrowScreen::PointAt(const engine::Camera& camera) {
    const engine::Vec3 from = center->transform().position();
    const engine::Vec3 to = target->transform().position();
    const engine::Vec3 direction =
        NormalizedOrZero(engine::Vec3(to.x - from.x, 0.0f, to.z - from.z));
    if (arrow)
        arrow->transform().SetRotation(GetScreenRotationFromWorldDirection(direction, camera));
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->SetScreenPosition(
            GetClampedScreenPositionFromWorldPoint(direction, camera, treshold));
}

// An assigned cam wins, then the brain's choice, which is returned as it is. Only without a brain
// does the first enabled camera serve.
engine::Camera* SideArrowScreen::ViewCamera() const {
    if (cam) return cam.get();
    if (auto* brain = scene().GetModule<engine::CameraBrain>()) return brain->camera(scene());
    for (engine::Camera* camera : scene().FindObjectsOfType<engine::Camera>())
        if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

bool SideArrowScreen::WorldPointInScreenBounds(const engine::Vec3& worldPoint,
                                               const engine::Camera& camera, float margin) {
    const engine::Vec2 pixels = engine::ScreenPixels(camera);
    const engine::Vec4 clip =
        engine::CameraMatricesFor(camera, pixels).viewProjection() * engine::Vec4(worldPoint, 1.0f);
    if (clip.w <= 1e-6f) {
        // Behind the camera the projection mirrors the point into the view; it is not seen.
        screenPosition = engine::Vec3(0.0f, 0.0f, clip.w);
        return false;
    }
    // Maps the view from -1..1 to 0..1, so 0.5 becomes 0.75; z keeps the depth. A margin of 0.05
    // accepts 0.05 to 0.95.
    screenPosition =
        engine::Vec3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, clip.w);
    return margin <= screenPosition.x && screenPosition.x <= 1.0f - margin &&
           margin <= screenPosition.y && screenPosition.y <= 1.0f - margin;
}

engine::Vec2 SideArrowScreen::ScreenDirection(const engine::Vec3& worldDirection,
                                              const engine::Camera& camera) {
    engine::Vec3 w = worldDirection;
    const engine::Vec3 f = camera.transform().forward();
    const float f2 = glm::dot(f, f);
    // Removes the part along the view axis, which has no direction on the screen; the guard avoids
    // dividing by a zero forward vector.
    if (f2 >= std::numeric_limits<float>::min()) w -= f * (glm::dot(w, f) / f2);
    w = NormalizedOrZero(w);
    const float yaw = camera.transform().eulerAngles().y * engine::kDeg2Rad;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // Undoes the camera's yaw: at 90 degrees c is 0 and s is 1, so world x becomes screen up.
    // Dropping w.y can leave the result shorter than one, so callers use only its angle.
    return {w.x * c - w.z * s, w.x * s + w.z * c};
}

engine::Quat SideArrowScreen::GetScreenRotationFromWorldDirection(
    const engine::Vec3& worldDirection, const engine::Camera& camera) const {
    const engine::Vec2 s = ScreenDirection(worldDirection, camera);
    // The turn about the screen normal that takes screen up onto s; none for no direction.
    const float turn = glm::dot(s, s) > 0.0f ? std::atan2(-s.x, s.y) * engine::kRad2Deg : 0.0f;
    // For s = (1, 0) the turn is -90, and the default arrowImageAngle of 180 brings it to 90.
    return engine::EulerToQuat(engine::Vec3(0.0f, 0.0f, turn + arrowImageAngle));
}

engine::Vec2 SideArrowScreen::GetClampedScreenPositionFromWorldPoint(
    const engine::Vec3& worldDirection, const engine::Camera& camera, float margin) {
    const engine::Vec2 screen = engine::ScreenPixels(camera);
    const engine::Vec2 middle = screen * 0.5f;
    const float m = std::max(screen.x, screen.y);
    const engine::Vec2 p = ScreenDirection(worldDirection, camera) * m * 1.5f;
    const float length = glm::length(p);
    // No direction: the centre is as good as any point of the border.
    if (length < 1e-15f) return middle;

    // On a 1920 by 1080 screen with margin 0.05, w is 1824 and h is 984, which puts the border 48
    // pixels in from each edge.
    const float w = screen.x - m * margin;
    const float h = screen.y - m * margin;
    // Reduces to |p.y| * w >= |p.x| * h, so the length of p does not affect which side is hit.
    const bool topOrBottom = (w / h) * (std::abs(p.y) - h) >= std::abs(p.x) - w;
    const float side = topOrBottom ? h : w;
    const float k = topOrBottom ? 0.0f : 1.0f;
    // The angle from screen up; the clamp keeps rounding from taking acos out of its domain.
    const float alpha = std::acos(std::clamp(p.y / length, -1.0f, 1.0f)) * engine::kRad2Deg;
    // For the left and right sides the added 90 degrees turns the cosine into a sine. Pointing
    // right on that screen, alpha is 90 and r is 912, giving (1872, 540).
    const float r = std::abs((side * 0.5f) / std::cos((alpha + 90.0f * k) * engine::kDeg2Rad));
    return p * (r / length) + middle;
}
