#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// One instanced draw: `count` world matrices from `first` in BatchPlan::instances.
struct DrawBatch {
    MeshHandle mesh{};
    MaterialHandle material{};
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct BatchPlan {
    std::vector<glm::mat4> instances;
    std::vector<DrawBatch> opaque;       // one per mesh + material, by material then mesh
    std::vector<DrawBatch> transparent;  // back to front; neighbours that match are merged
};

// Groups draw items into instanced batches. Items without a mesh or material are skipped;
// ties keep submission order, so the same frame always gives the same plan.
class BatchBuilder {
  public:
    void build(const std::vector<DrawItem>& items, const RenderAssets& assets, glm::vec3 eye,
               BatchPlan& plan);

  private:
    struct Keyed {
        std::uint64_t key;
        float depth;
        std::uint32_t item;
    };
    std::vector<Keyed> opaque_;
    std::vector<Keyed> transparent_;
};

}  // namespace engine
