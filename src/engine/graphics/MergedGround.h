#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/graphics/GroundRenderer.h"
#include "engine/graphics/MeshDataRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Material.h"

namespace engine {

// Draws the flat ground layers under its object as one mesh that shades each pixel once
// (mergeGroundLayers): every GroundRenderer there, and every plane or disc MeshRenderer, that
// lies flat and wears a lit material without glow. The layers are left out of the drawing but
// stay switched on for what else reads them (navigation bakes a ground's top). The mesh is made
// again whenever a layer changes: switched on or off, moved, reshaped, or its material swapped
// or recoloured; switching the MergedGround off hands the layers their own drawing back. The
// mesh lies in the object's local space, and the object's material (white by default)
// multiplies the layers' colours. It draws after the other opaque things (background), so that
// what stands on it hides it before it is shaded.
class MergedGround : public MeshDataRenderer {
  public:
    MergedGround() { background_ = true; }

    // The layers drawn in the mesh now.
    std::size_t layerCount() const { return layers_.size(); }
    // Times the mesh was made.
    int builds() const { return builds_; }
    // Makes the mesh again if a layer has changed since it was made: each frame, and ahead of
    // one to the same effect (a level's ground made before its first frame is played).
    void Refresh();

  protected:
    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void OnDisable() override;

  private:
    // What a layer looked like when the mesh was made.
    struct Layer {
        Ref<Component> renderer;
        std::uint32_t worldVersion = 0;
        const void* shape = nullptr;  // a ground's mesh, rebuilt when its outline changes
        std::uint32_t materialId = 0;
        Material material;
    };

    // Whether a renderer lay flat at its transform's world version: most layers never move, and
    // each look would otherwise work out their world matrices.
    struct Flatness {
        bool known = false;
        bool flat = false;
        std::uint32_t worldVersion = 0;
    };

    // Calls visit(renderer, shape, material id, material) for each layer now, in layer order,
    // for as long as it returns true.
    template <class Visit>
    void VisitLayers(Visit&& visit);
    bool LayersUnchanged();
    std::vector<Layer> Gather();
    void Release();

    // Every renderer under the object that could be a layer, switched on or not, found again
    // only when the hierarchy has changed: a frame with none only looks them over.
    std::vector<Ref<GroundRenderer>> grounds_;
    std::vector<Ref<MeshRenderer>> flats_;
    std::vector<Flatness> groundsFlat_;  // as grounds_
    std::vector<Flatness> flatsFlat_;    // as flats_
    std::uint64_t foundVersion_ = 0;
    bool found_ = false;

    std::vector<Layer> layers_;
    std::uint32_t ownVersion_ = 0;
    bool built_ = false;
    int builds_ = 0;
};

}  // namespace engine
