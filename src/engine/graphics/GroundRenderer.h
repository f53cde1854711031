#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MaterialName.h"
#include "engine/render/Mesh.h"

namespace engine {

// Island ground from an outline of (x, z) points in the object's local space: a flat top at the
// object's height with a skirt `thickness` deep below the edge. The mesh is built when the
// component wakes, and again by Rebuild after the outline changed; an empty outline draws
// nothing, one that cannot be triangulated is a ContentError naming the object.
class GroundRenderer : public Component {
  public:
    std::vector<Vec2> outline;
    float thickness = 0.3f;
    MaterialName material;

    void Rebuild();
    void SetMaterial(const std::string& name);

    // Empty until built. The key names the shape: equal outlines share a key.
    const std::shared_ptr<const MeshData>& meshData() const { return mesh_; }
    const std::string& meshKey() const { return meshKey_; }
    MaterialId materialId() const { return materialId_; }
    Mat4 worldMatrix() const;

  protected:
    void Awake() override { Rebuild(); }
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<const MeshData> mesh_;
    std::string meshKey_;
    MaterialId materialId_ = MaterialLibrary::kDefault;
};

}  // namespace engine
