/*
 * Holds a shared mesh with its key and a material id, and is listed with the GraphicsModule while
 * enabled. The material's name becomes an id only in OnEnable and SetMaterial, so writing to
 * `material` directly keeps the old id in use until one of them runs.
 */
#include "engine/graphics/MeshDataRenderer.h"

#include <functional>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/graphics/GraphicsModule.h"

namespace engine {

namespace {

// Hashes the raw bytes, so T must have no padding; 0.0 and -0.0 count as different.
template <typename T>
std::size_t HashBytes(const std::vector<T>& values) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)));
}

}  // namespace

void MeshDataRenderer::SetMesh(std::shared_ptr<const MeshData> mesh, std::string key) {
    mesh_ = std::move(mesh);
    meshKey_ = std::move(key);
}

void MeshDataRenderer::ClearMesh() {
    mesh_.reset();
    meshKey_.clear();
}

void MeshDataRenderer::SetMaterial(const std::string& name) {
    // If Resolve throws, both the id and the name stay as they were.
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        materialId_ = graphics->materials().Resolve(name);
    material.name = name;
}

Mat4 MeshDataRenderer::worldMatrix() const {
    return transform().localToWorld();
}

void MeshDataRenderer::OnEnable() {
    GraphicsModule* graphics = scene().GetModule<GraphicsModule>();
    if (!graphics) return;
    materialId_ = graphics->materials().Resolve(material.name);
    graphics->meshDataRenderers().Add(*this);
}

void MeshDataRenderer::OnDisable() {
    if (GraphicsModule* graphics = scene().GetModule<GraphicsModule>())
        graphics->meshDataRenderers().Remove(*this);
}

std::string MeshKey(const std::string& prefix, const MeshData& mesh) {
    // The factors keep equal hashes of two arrays from cancelling out in the xor. Four positions
    // and six indices give "prefix/4/6/hash".
    const std::size_t shape = HashBytes(mesh.positions) ^ (HashBytes(mesh.indices) * 31u) ^
                              (HashBytes(mesh.colors) * 131u);
    return prefix + "/" + std::to_string(mesh.positions.size()) + "/" +
           std::to_string(mesh.indices.size()) + "/" + std::to_string(shape);
}

}  // namespace engine
