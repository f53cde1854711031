/*
 * Fills a TypeRegistry with the engine's component and record types, tying each type and field
 * name to a C++ class and a pointer to its member. RegisterEngineTypes is the entry point: it adds
 * the simulation types defined here, then the graphics types defined elsewhere.
 */
#include "engine/world/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

void RegisterSimulationTypes(TypeRegistry& registry) {
    // The shared collider fields are listed once here, and the sphere, box and capsule refer to
    // them through Base. A field added to Collider needs its line only here.
    registry.Component<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("makesContacts", &Collider::makesContacts)
        .Field("center", &Collider::center);
    registry.Component<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
    registry.Component<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("size", &BoxCollider::size);
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    registry.Component<Rigidbody>("Rigidbody").Field("isKinematic", &Rigidbody::isKinematic);
    // The registered name need not match the member: "controller" is stored in controllerName.
    // Renaming the member leaves the string, and whatever is looked up by it, as it was.
    registry.Component<Animator>("Animator")
        .Field("controller", &Animator::controllerName)
        .Field("speed", &Animator::speed);
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
    registry.Component<NavMeshObstacle>("NavMeshObstacle")
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height);
    // A record rather than a component: anchors are values held in a path's `anchors` field,
    // registered just below.
    registry.Record<BezierAnchor>("BezierAnchor")
        .Field("position", &BezierAnchor::position)
        .Field("handleIn", &BezierAnchor::handleIn)
        .Field("handleOut", &BezierAnchor::handleOut);
    registry.Component<BezierPathComponent>("BezierPath")
        .Field("anchors", &BezierPathComponent::anchors);
}

}  // namespace

// A new engine type becomes known to the registry only if one of these two calls registers it.
void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterSimulationTypes(registry);
    RegisterGraphicsTypes(registry);
}

}  // namespace engine
