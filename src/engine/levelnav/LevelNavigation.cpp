/*
 * Turns the grounds under a level's root into input for a navmesh bake and starts that bake in the
 * background. The triangles that face up are copied to world space with their vertices renumbered,
 * and the level's obstacle count decides how many obstacles the navmesh has room for.
 */
#include "engine/levelnav/LevelNavigation.h"

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationModule.h"

namespace engine {

namespace {

// The ground's own top: its skirt hangs down the edge and is never walked on.
bool FacesUp(const MeshData& mesh, std::size_t firstIndex) {
    for (std::size_t k = 0; k < 3; ++k) {
        // One corner normal below 0.5, about 60 degrees off vertical for a unit normal, rejects
        // the whole triangle. The normals are the mesh's own, before the world matrix.
        if (mesh.normals[mesh.indices[firstIndex + k]].y < 0.5f) return false;
    }
    return true;
}

NavTriangleMesh GroundTop(const GroundRenderer& ground) {
    const MeshData& mesh = *ground.meshData();
    const Mat4 toWorld = ground.worldMatrix();
    NavTriangleMesh top;
    std::unordered_map<std::uint32_t, std::uint32_t> remap;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        if (!FacesUp(mesh, t)) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t source = mesh.indices[t + k];
            // The number offered is the count of vertices kept so far, so a shared vertex is
            // copied once: source indices 7, 9, 7 become 0, 1, 0.
            auto [it, added] = remap.try_emplace(source, top.vertices.size());
            if (added) top.vertices.push_back(Vec3(toWorld * Vec4(mesh.positions[source], 1.0f)));
            top.indices.push_back(it->second);
        }
    }
    return top;
}

}  // namespace

NavBuildInput LevelNavInput(const GameObject& levelRoot) {
    NavBuildInput input;
    for (const GroundRenderer* ground : levelRoot.GetComponentsInChildren<GroundRenderer>()) {
        if (!ground->enabled() || !ground->meshData()) continue;
        NavTriangleMesh top = GroundTop(*ground);
        // A ground with no upward face adds no mesh, so an empty list means nothing to bake.
        if (!top.indices.empty()) input.walkable.push_back(std::move(top));
    }
    // Sized for the level: many more trees and rocks than the default holds still all cut.
    input.settings.maxObstacles =
        NavObstacleRoom(levelRoot.GetComponentsInChildren<NavMeshObstacle>(true).size());
    return input;
}

bool BakeLevelNavigation(Scene& scene, GameObject& levelRoot, std::function<void()> onBaked) {
    NavBuildInput input = LevelNavInput(levelRoot);
    if (input.walkable.empty()) return false;
    scene.Module<NavigationModule>().BakeInBackground(
        scene, std::move(input), "level '" + levelRoot.name() + "'", std::move(onBaked));
    return true;
}

}  // namespace engine
