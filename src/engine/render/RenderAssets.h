#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderHandles.h"

namespace engine {

// What can be drawn, as plain CPU data: headless runs fill it just like windowed ones, and the
// renderer uploads what it has not seen yet. Unknown handles throw std::out_of_range.
class RenderAssets {
  public:
    MeshHandle addMesh(std::string name, MeshData mesh);
    const MeshData& mesh(MeshHandle handle) const;
    const std::string& meshName(MeshHandle handle) const;
    // Worked out once, when the mesh is added: read for every drawn item.
    const Bounds& meshBounds(MeshHandle handle) const;
    const BoundingSphere& meshSphere(MeshHandle handle) const;
    std::optional<MeshHandle> findMesh(std::string_view name) const;
    std::size_t meshCount() const { return meshes_.size(); }

    MaterialHandle addMaterial(Material material);
    const Material& material(MaterialHandle handle) const;
    // Writable so that colour tweens can change a material in place; read every frame.
    Material& material(MaterialHandle handle);
    std::optional<MaterialHandle> findMaterial(std::string_view name) const;
    std::size_t materialCount() const { return materials_.size(); }

    TextureHandle addTexture(Image image);
    // Replaces the pixels (a text that changed); the renderer re-uploads on the next frame.
    void setTexture(TextureHandle handle, Image image);
    // Frees the pixels; the handle then draws as plain white. Handles are never reused.
    void removeTexture(TextureHandle handle);
    // Replaces `rowCount` whole rows from `firstRow` on (a part of an atlas that was added to):
    // the renderer then sends only those rows. The rows must lie inside the image.
    void setTextureRows(TextureHandle handle, int firstRow, int rowCount, const std::uint8_t* rgba);
    const Image& texture(TextureHandle handle) const;
    // Grows on every change of the texture's pixels.
    std::uint32_t textureVersion(TextureHandle handle) const;
    // The rows [first, first + count) that hold every change after `version`; none when a
    // change since then replaced the whole image (or is too long ago to tell).
    struct RowRange {
        int first = 0;
        int count = 0;
    };
    std::optional<RowRange> changedRowsSince(TextureHandle handle, std::uint32_t version) const;

  private:
    struct NamedMesh {
        std::string name;
        MeshData data;
        Bounds bounds;
        BoundingSphere sphere;
    };
    struct VersionedImage {
        Image image;
        std::uint32_t version = 1;
        // Rows changed by each version after `rowsFrom`: the last that replaced the whole image,
        // or the oldest the kept history reaches back to.
        std::uint32_t rowsFrom = 1;
        std::vector<RowRange> rowChanges;
    };
    std::vector<NamedMesh> meshes_;
    std::vector<Material> materials_;
    std::vector<VersionedImage> textures_;
};

}  // namespace engine
