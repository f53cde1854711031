#pragma once

#include <functional>

#include "engine/nav/NavBuildInput.h"

namespace engine {

class GameObject;
class Scene;

// The walkable ground of a level: the top faces of every active, enabled GroundRenderer under
// the root, in world space. Obstacles are not in it: every NavMeshObstacle of the scene cuts
// itself into the navmesh as the navigation module bakes (and resource spots switch theirs off
// and on later), so buildings, trees and rocks need no second copy here; the navmesh is made
// with room for as many as stand in the level (NavObstacleRoom).
NavBuildInput LevelNavInput(const GameObject& levelRoot);

// Bakes the navmesh of a level just instanced, on a thread of its own: it is in place from the
// next frame on (see NavigationModule::BakeInBackground), and `onBaked` runs then. A level
// without ground leaves the navigation as it is. A bake that fails logs one error and leaves the
// scene without a navmesh: the game plays on unconstrained rather than stopping. True when a
// bake was started.
bool BakeLevelNavigation(Scene& scene, GameObject& levelRoot, std::function<void()> onBaked = {});

}  // namespace engine
