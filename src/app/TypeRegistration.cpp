#include "app/TypeRegistration.h"

#include "analytics/PelkinHelper.h"
#include "combat/CombatTypes.h"
#include "construction/ConstructionTypes.h"
#include "data/DataTypes.h"
#include "data/world/WorldTypes.h"
#include "economy/EconomyTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeBuilder.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/boot/FrameworkTypes.h"
#include "gathering/GatheringTypes.h"
#include "lighthouses/LighthousesTypes.h"

namespace app {

namespace {

void RegisterEngineTypes(engine::TypeRegistry& registry) {
    using namespace engine;
    registry.Component<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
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
    registry.Record<BezierAnchor>("BezierAnchor")
        .Field("position", &BezierAnchor::position)
        .Field("handleIn", &BezierAnchor::handleIn)
        .Field("handleOut", &BezierAnchor::handleOut);
    registry.Component<BezierPathComponent>("BezierPath")
        .Field("anchors", &BezierPathComponent::anchors);
    registry.Component<PelkinHelper>("PelkinHelper").Field("logs", &PelkinHelper::logs);
}

}  // namespace

void RegisterAllTypes(engine::TypeRegistry& registry) {
    RegisterDataTypes(registry);
    RegisterEngineTypes(registry);
    Corvel::RegisterFrameworkTypes(registry);
    RegisterWorldTypes(registry);
    engine::RegisterGraphicsTypes(registry);
    RegisterGatheringTypes(registry);
    RegisterLighthousesTypes(registry);
    RegisterConstructionTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterCombatTypes(registry);
    registry.Validate();
}

}  // namespace app

namespace app {

void RegisterAllLoaders(engine::Resources& resources) {
    Corvel::RegisterFrameworkLoaders(resources);
    engine::RegisterGraphicsLoaders(resources);
    resources.RegisterLoader<engine::AnimatorController>(
        [](engine::Resources& r, const std::string& name) {
            return std::make_shared<const engine::AnimatorController>(
                engine::AnimatorController::FromJson(r.Load(name), r.FilePath(name), name));
        });
}

}  // namespace app
