/*
 * Builds the sleeper and rail meshes from a trolley line's path and width settings and hangs them
 * under one holder object. Lay clears the previous holder and makes a new one, then AddPart turns
 * each built part into a child with its own renderer.
 */
#include "data/world/TrackVisual.h"

#include <memory>

#include "data/world/TrolleyBuilding.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshDataRenderer.h"
#include "engine/path/BezierPathComponent.h"
#include "engine/path/TrackMeshBuilder.h"

namespace {

// One part of the track as a drawn mesh under `holder`, in the path's own space.
void AddPart(engine::GameObject& holder, const char* name, const char* material,
             engine::TrackMesh track) {
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = std::move(track.positions);
    mesh->normals = std::move(track.normals);
    mesh->indices = std::move(track.indices);
    engine::GameObject& part = holder.scene().CreateObject(name, &holder);
    auto& renderer = part.AddComponent<engine::MeshDataRenderer>();
    renderer.SetMaterial(material);
    // The key is made from the mesh data, so it must be computed before the mesh is moved into the
    // renderer.
    const std::string key = engine::MeshKey(std::string("Track/") + name, *mesh);
    renderer.SetMesh(std::move(mesh), key);
}

}  // namespace

void TrackVisual::Lay(TrolleyBuilding& line) {
    const auto& path = line.trackPath();
    // A line without a path gets no track.
    if (!path) return;
    engine::Scene& scene = line.scene();
    // The old holder is found by name alone, so renaming it would leave the earlier track in place
    // beside the new one.
    if (engine::GameObject* old = path->gameObject().FindChild(kName)) scene.Destroy(*old);
    engine::GameObject& holder = scene.CreateObject(kName, &path->gameObject());
    engine::TrackMeshBuilder builder(path->localPath(), line.trackWidth(), line.sleeperSpacing());
    AddPart(holder, "Sleepers", "Wood", builder.BuildSleepers());
    AddPart(holder, "Rails", "Metal", builder.BuildRails());
}
