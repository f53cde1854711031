#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/MeshDataRenderer.h"

namespace engine {

// Island ground from an outline of (x, z) points in the object's local space: a flat top at the
// object's height with a skirt `thickness` deep below the edge. The mesh is built when the
// component wakes, and again by Rebuild after the outline changed; an empty outline draws
// nothing, one that cannot be triangulated is a ContentError naming the object.
class GroundRenderer : public MeshDataRenderer {
  public:
    std::vector<Vec2> outline;
    float thickness = 0.3f;

    void Rebuild();

  protected:
    void Awake() override { Rebuild(); }
};

}  // namespace engine
