#include "engine/render/RenderAssets.h"

#include <stdexcept>

namespace engine {

namespace {

template <class T>
std::size_t slot(const std::vector<T>& items, std::uint32_t id, const char* kind) {
    if (id == 0 || id > items.size()) {
        throw std::out_of_range(std::string("unknown ") + kind + " handle " + std::to_string(id));
    }
    return id - 1;
}

}  // namespace

MeshHandle RenderAssets::addMesh(std::string name, MeshData mesh) {
    auto reject = [&](const std::string& why) {
        throw std::invalid_argument("mesh '" + name + "': " + why);
    };
    if (mesh.normals.size() != mesh.positions.size()) {
        reject(std::to_string(mesh.positions.size()) + " positions but " +
               std::to_string(mesh.normals.size()) + " normals");
    }
    if (mesh.indices.size() % 3 != 0) reject("index count is not a multiple of 3");
    for (std::uint32_t i : mesh.indices) {
        if (i >= mesh.positions.size()) reject("index " + std::to_string(i) + " out of range");
    }
    const Bounds bounds = mesh.bounds();
    const BoundingSphere sphere = SphereAround(bounds.min, bounds.max);
    meshes_.push_back({std::move(name), std::move(mesh), bounds, sphere});
    return MeshHandle{static_cast<std::uint32_t>(meshes_.size())};
}

const MeshData& RenderAssets::mesh(MeshHandle handle) const {
    return meshes_[slot(meshes_, handle.id, "mesh")].data;
}

const Bounds& RenderAssets::meshBounds(MeshHandle handle) const {
    return meshes_[slot(meshes_, handle.id, "mesh")].bounds;
}

const BoundingSphere& RenderAssets::meshSphere(MeshHandle handle) const {
    return meshes_[slot(meshes_, handle.id, "mesh")].sphere;
}

std::optional<MeshHandle> RenderAssets::findMesh(std::string_view name) const {
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (meshes_[i].name == name) return MeshHandle{static_cast<std::uint32_t>(i + 1)};
    }
    return std::nullopt;
}

MaterialHandle RenderAssets::addMaterial(Material material) {
    materials_.push_back(std::move(material));
    return MaterialHandle{static_cast<std::uint32_t>(materials_.size())};
}

const Material& RenderAssets::material(MaterialHandle handle) const {
    return materials_[slot(materials_, handle.id, "material")];
}

Material& RenderAssets::material(MaterialHandle handle) {
    return materials_[slot(materials_, handle.id, "material")];
}

std::optional<MaterialHandle> RenderAssets::findMaterial(std::string_view name) const {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i].name == name) return MaterialHandle{static_cast<std::uint32_t>(i + 1)};
    }
    return std::nullopt;
}

TextureHandle RenderAssets::addTexture(Image image) {
    textures_.push_back({std::move(image), 1});
    return TextureHandle{static_cast<std::uint32_t>(textures_.size())};
}

void RenderAssets::setTexture(TextureHandle handle, Image image) {
    VersionedImage& entry = textures_[slot(textures_, handle.id, "texture")];
    entry.image = std::move(image);
    ++entry.version;
}

void RenderAssets::removeTexture(TextureHandle handle) {
    setTexture(handle, Image{});
}

const Image& RenderAssets::texture(TextureHandle handle) const {
    return textures_[slot(textures_, handle.id, "texture")].image;
}

std::uint32_t RenderAssets::textureVersion(TextureHandle handle) const {
    return textures_[slot(textures_, handle.id, "texture")].version;
}

}  // namespace engine
