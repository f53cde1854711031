/*
 * Enabling fetches the scene's PhysicsWorld to add the body; disabling looks it up and skips
 * removal when there is none.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    scene().Module<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = scene().GetModule<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace engine
