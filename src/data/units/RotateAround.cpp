/*
 * Turns the object by speed times frame time about its own axis, skipping an axis too short to
 * normalize.
 */
#include "data/units/RotateAround.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

void RotateAround::Update() {
    if (glm::dot(upPoint, upPoint) < 1e-12f) return;
    const float degrees = turnSpeed * scene().time().deltaTime;
    const engine::Quat turn = glm::angleAxis(degrees * engine::kDeg2Rad, glm::normalize(upPoint));
    // Multiplying on the right turns about the local axis; normalizing again stops rounding errors
    // from building up.
    transform().SetLocalRotation(glm::normalize(transform().localRotation() * turn));
}
