#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// One instanced draw: `count` world matrices from `first` in BatchPlan::instances.
struct DrawBatch {
    MeshHandle mesh{};
    MaterialHandle material{};
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool background = false;
};

struct BatchPlan {
    std::vector<glm::mat4> instances;
    std::vector<DrawBatch> opaque;       // one per mesh + material, nearest first, background last
    std::vector<DrawBatch> transparent;  // back to front; neighbours that match are merged
};

// Where the frame is seen from: the eye orders transparent items back to front, and items the
// frustum cannot show are left out (on a phone, vertex work is much of a frame).
struct BatchView {
    glm::vec3 eye{0.0f};
    Frustum frustum{};
};

// Groups draw items into instanced batches. Items without a mesh or material are skipped;
// ties keep submission order, so the same frame always gives the same plan.
class BatchBuilder {
  public:
    void build(const std::vector<DrawItem>& items, const RenderAssets& assets,
               const BatchView& view, BatchPlan& plan);

  private:
    void orderNearestFirst(std::vector<DrawBatch>& opaque);

    struct Keyed {
        std::uint64_t key;
        float depth;
        std::uint32_t item;
    };
    std::vector<Keyed> opaque_;
    std::vector<Keyed> transparent_;
    std::vector<float> runDepths_;      // per opaque batch: its nearest instance
    std::vector<std::uint32_t> order_;  // opaque batches, nearest first
    std::vector<DrawBatch> unordered_;
};

}  // namespace engine
