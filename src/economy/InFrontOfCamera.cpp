#include "economy/InFrontOfCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/graphics/CameraBrain.h"

void InFrontOfCamera::LateUpdate() {
    auto* brain = scene().GetModule<engine::CameraBrain>();
    engine::Camera* camera = brain ? brain->camera(scene()) : nullptr;
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    turned_ = std::fmod(turned_ + turnSpeed * scene().time().unscaledDeltaTime, 360.0f);
    // Up toward the lens, so what stands on the point faces the player and turns in the
    // screen's plane.
    const engine::Quat facing = glm::angleAxis(-90.0f * engine::kDeg2Rad, engine::Vec3(1, 0, 0));
    const engine::Quat spin = glm::angleAxis(turned_ * engine::kDeg2Rad, engine::Vec3(0, 1, 0));
    transform().SetPosition(view.position() + view.forward() * distance - view.up() * drop);
    transform().SetRotation(view.rotation() * facing * spin);
}
