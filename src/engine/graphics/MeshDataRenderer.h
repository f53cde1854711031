#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MaterialName.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh made in code (a ground, a track) in the object's local space with a material.
// Nothing is drawn until a mesh is set.
class MeshDataRenderer : public Component {
  public:
    MaterialName material;

    // `key` names the shape for the renderer's copies: equal shapes may share a key, but a key
    // must never name two different shapes (MeshKey makes one from the shape itself).
    void SetMesh(std::shared_ptr<const MeshData> mesh, std::string key);
    void ClearMesh();
    void SetMaterial(const std::string& name);

    const std::shared_ptr<const MeshData>& meshData() const { return mesh_; }
    const std::string& meshKey() const { return meshKey_; }
    MaterialId materialId() const { return materialId_; }
    Mat4 worldMatrix() const;
    // Left out of the drawing while something else draws it (a MergedGround); switched on for
    // everything else (navigation reads a ground's top) all the while.
    void SetDrawnElsewhere(bool elsewhere) { drawnElsewhere_ = elsewhere; }
    bool drawnElsewhere() const { return drawnElsewhere_; }
    // Lies behind most of the scene (a ground): drawn after the other opaque things.
    bool background() const { return background_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<const MeshData> mesh_;
    std::string meshKey_;
    MaterialId materialId_ = MaterialLibrary::kDefault;
    bool drawnElsewhere_ = false;

  protected:
    bool background_ = false;
};

// A key for `mesh` made from its vertices and triangles under `prefix`: the same shape twice
// gets the same key.
std::string MeshKey(const std::string& prefix, const MeshData& mesh);

}  // namespace engine
