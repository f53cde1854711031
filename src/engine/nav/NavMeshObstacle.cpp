/*
 * Keeps a cylinder cut into the scene's navmesh while the component is enabled. The id the world
 * returns marks the cut as made: Carve does nothing when it is set, and Uncarve needs it. TakeCut
 * stores the id together with the centre and radius that were cut.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavigationModule.h"

namespace engine {

void NavMeshObstacle::Awake() {
    scene().Module<NavigationModule>().Register(*this);
}

NavWorld* NavMeshObstacle::World() const {
    NavigationModule* module = scene().GetModule<NavigationModule>();
    return module ? module->world() : nullptr;
}

void NavMeshObstacle::OnEnable() {
    if (NavWorld* world = World()) Carve(*world);
}

void NavMeshObstacle::OnDisable() {
    if (NavWorld* world = World(); world && id_) Uncarve(*world);
}

void NavMeshObstacle::OnDestroy() {
    if (auto* module = scene().GetModule<NavigationModule>()) module->Unregister(*this);
}

NavCylinder NavMeshObstacle::Cut() const {
    // Mirrored scales count as positive, and the wider horizontal axis wins: radius 0.5 under
    // scale (-2, 1, 3) cuts 1.5.
    const Vec3 scale = glm::abs(transform().lossyScale());
    return {transform().position(), radius * std::max(scale.x, scale.z), height * scale.y};
}

void NavMeshObstacle::Carve(NavWorld& world) {
    if (id_) return;
    const NavCylinder cut = Cut();
    try {
        TakeCut(world.AddCylinder(cut), cut);
    } catch (const NavError& e) {
        // After a failure id_ stays empty, so a later Carve tries again.
        cutCentre_ = cut.base;
        cutRadius_ = cut.radius;
        scene().log().Error(std::string(e.what()) + " for '" + gameObject().name() + "'");
    }
}

void NavMeshObstacle::TakeCut(NavObstacleId id, const NavCylinder& cut) {
    id_ = id;
    cutCentre_ = cut.base;
    cutRadius_ = cut.radius;
}

void NavMeshObstacle::Uncarve(NavWorld& world) {
    world.Remove(*id_);
    id_.reset();
}

}  // namespace engine
