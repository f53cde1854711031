/*
 * Stores meshes, materials and textures in vectors that only grow, and hands out handles holding
 * an item's position plus one, which leaves 0 as the invalid handle. Lookups go through slot,
 * which checks the id. Textures also carry a version and a short history of row changes:
 * setTexture and setTextureRows advance them, and changedRowsSince uses them to tell a holder of
 * an older copy which rows to fetch.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

template <class T>
std::size_t slot(const std::vector<T>& items, std::uint32_t id, const char* kind) {
    // Ids are 1-based: with 3 items, 1 to 3 are valid and map to indices 0 to 2. The zero test
    // must stay, as 0 - 1 would wrap round.
    if (id == 0 || id > items.size()) {
        throw std::out_of_range(std::string("unknown ") + kind + " handle " + std::to_string(id));
    }
    return id - 1;
}

}  // namespace

MeshHandle RenderAssets::addMesh(std::string name, MeshData mesh) {
    // Throws, so the checks below stop at the first failure and a rejected mesh leaves the store
    // unchanged. It reads name, which therefore may be moved from only after the last check.
    auto reject = [&](const std::string& why) {
        throw std::invalid_argument("mesh '" + name + "': " + why);
    };
    if (mesh.normals.size() != mesh.positions.size()) {
        reject(std::to_string(mesh.positions.size()) + " positions but " +
               std::to_string(mesh.normals.size()) + " normals");
    }
    if (!mesh.colors.empty() && mesh.colors.size() != mesh.positions.size()) {
        reject(std::to_string(mesh.positions.size()) + " positions but " +
               std::to_string(mesh.colors.size()) + " colours");
    }
    if (mesh.indices.size() % 3 != 0) reject("index count is not a multiple of 3");
    for (std::uint32_t i : mesh.indices) {
        if (i >= mesh.positions.size()) reject("index " + std::to_string(i) + " out of range");
    }
    // Taken before the mesh is moved into the store, and not refreshed later; that holds because
    // meshes are handed out as const only.
    const Bounds bounds = mesh.bounds();
    const BoundingSphere sphere = SphereAround(bounds.min, bounds.max);
    meshes_.push_back({std::move(name), std::move(mesh), bounds, sphere});
    return MeshHandle{static_cast<std::uint32_t>(meshes_.size())};
}

const MeshData& RenderAssets::mesh(MeshHandle handle) const {
    // The reference points into the vector, so a later addMesh that makes it grow leaves it
    // dangling; keep the handle instead.
    return meshes_[slot(meshes_, handle.id, "mesh")].data;
}

const std::string& RenderAssets::meshName(MeshHandle handle) const {
    return meshes_[slot(meshes_, handle.id, "mesh")].name;
}

const Bounds& RenderAssets::meshBounds(MeshHandle handle) const {
    return meshes_[slot(meshes_, handle.id, "mesh")].bounds;
}

const BoundingSphere& RenderAssets::meshSphere(MeshHandle handle) const {
    return meshes_[slot(meshes_, handle.id, "mesh")].sphere;
}

std::optional<MeshHandle> RenderAssets::findMesh(std::string_view name) const {
    // Names need not be unique: the first mesh added under a name is found, and later ones are
    // reached by handle only.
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
    textures_.push_back({std::move(image), 1, 1, {}});
    return TextureHandle{static_cast<std::uint32_t>(textures_.size())};
}

void RenderAssets::setTexture(TextureHandle handle, Image image) {
    VersionedImage& entry = textures_[slot(textures_, handle.id, "texture")];
    entry.image = std::move(image);
    ++entry.version;
    // Starting the history afresh at the new version makes every older copy fall before rowsFrom,
    // so changedRowsSince answers none and the whole image is due.
    entry.rowsFrom = entry.version;
    entry.rowChanges.clear();
}

void RenderAssets::removeTexture(TextureHandle handle) {
    // The entry stays in place with an empty image; erasing it would shift the index behind every
    // later handle.
    setTexture(handle, Image{});
}

void RenderAssets::setTextureRows(TextureHandle handle, int firstRow, int rowCount,
                                  const std::uint8_t* rgba) {
    VersionedImage& entry = textures_[slot(textures_, handle.id, "texture")];
    Image& image = entry.image;
    if (firstRow < 0 || rowCount <= 0 || firstRow + rowCount > image.height)
        throw std::out_of_range("texture rows outside the image");
    // The source must hold rowCount * width * 4 bytes, tightly packed, since whole rows are copied
    // in one block.
    std::memcpy(image.pixel(0, firstRow), rgba,
                static_cast<std::size_t>(rowCount) * image.width * 4);
    ++entry.version;
    // The recent changes are enough: a copy further behind is sent whole.
    constexpr std::size_t kKeptChanges = 64;
    // Dropping the oldest change moves rowsFrom up by one, which keeps the number of kept changes
    // equal to version - rowsFrom; changedRowsSince indexes by that difference.
    if (entry.rowChanges.size() >= kKeptChanges) {
        entry.rowChanges.erase(entry.rowChanges.begin());
        ++entry.rowsFrom;
    }
    entry.rowChanges.push_back({firstRow, rowCount});
}

std::optional<RenderAssets::RowRange> RenderAssets::changedRowsSince(TextureHandle handle,
                                                                     std::uint32_t version) const {
    const VersionedImage& entry = textures_[slot(textures_, handle.id, "texture")];
    // A copy that is already current also gets none, so compare textureVersion first to tell
    // "nothing to do" from "send it all".
    if (version < entry.rowsFrom || version >= entry.version) return std::nullopt;
    // rowChanges[k] made version rowsFrom + 1 + k.
    int first = entry.image.height;
    int end = 0;
    // With rowsFrom 1 and version 4, a copy at version 2 starts at k = 1. If the changes from
    // there are rows 10-13 and 2-4, the result is first 2, count 12: one span, including the
    // untouched rows between.
    for (std::size_t k = version - entry.rowsFrom; k < entry.rowChanges.size(); ++k) {
        first = std::min(first, entry.rowChanges[k].first);
        end = std::max(end, entry.rowChanges[k].first + entry.rowChanges[k].count);
    }
    if (end <= first) return std::nullopt;
    return RowRange{first, end - first};
}

const Image& RenderAssets::texture(TextureHandle handle) const {
    return textures_[slot(textures_, handle.id, "texture")].image;
}

std::uint32_t RenderAssets::textureVersion(TextureHandle handle) const {
    return textures_[slot(textures_, handle.id, "texture")].version;
}

}  // namespace engine
