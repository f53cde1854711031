#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MaterialName.h"
#include "engine/graphics/PrimitiveMesh.h"

namespace engine {

// Draws one primitive with a material, placed by the object's transform (its scale is the size:
// the primitives fit a unit cube, the capsule a 1 x 2 x 1 box).
class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    MaterialName material;

    // Wears another material from now on (a biome, a broken look). Throws ContentError when the
    // scene has no material of that name.
    void SetMaterial(const std::string& name);
    // The material in the scene's library (the default until the renderer was switched on).
    MaterialId materialId() const { return materialId_; }
    Mat4 worldMatrix() const;
    // Left out of the drawing while something else draws it (a MergedGround); switched on for
    // everything else all the while.
    void SetDrawnElsewhere(bool elsewhere) { drawnElsewhere_ = elsewhere; }
    bool drawnElsewhere() const { return drawnElsewhere_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    MaterialId materialId_ = MaterialLibrary::kDefault;
    bool drawnElsewhere_ = false;
};

// Every MeshRenderer in the object and its children, switched off ones included, wears `name`.
void SetMaterialInChildren(GameObject& root, const std::string& name);

}  // namespace engine
