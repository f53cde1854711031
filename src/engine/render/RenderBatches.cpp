#include "engine/render/RenderBatches.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

namespace {

std::uint64_t batchKey(const DrawItem& item) {
    return (static_cast<std::uint64_t>(item.material.id) << 32) | item.mesh.id;
}

void appendRuns(const std::vector<DrawItem>& items, const auto& keyed, BatchPlan& plan,
                std::vector<DrawBatch>& batches) {
    for (const auto& k : keyed) {
        const DrawItem& item = items[k.item];
        const auto index = static_cast<std::uint32_t>(plan.instances.size());
        plan.instances.push_back(item.world);
        if (!batches.empty() && batches.back().mesh == item.mesh &&
            batches.back().material == item.material) {
            ++batches.back().count;
        } else {
            batches.push_back({item.mesh, item.material, index, 1});
        }
    }
}

}  // namespace

void BatchBuilder::build(const std::vector<DrawItem>& items, const RenderAssets& assets,
                         const BatchView& view, BatchPlan& plan) {
    plan.instances.clear();
    plan.opaque.clear();
    plan.transparent.clear();
    opaque_.clear();
    transparent_.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || !item.material) continue;
        if (!view.frustum.mayShow(PlaceSphere(assets.meshSphere(item.mesh), item.world))) continue;
        if (assets.material(item.material).transparent) {
            const glm::vec3 offset = glm::vec3(item.world[3]) - view.eye;
            transparent_.push_back({batchKey(item), glm::dot(offset, offset), i});
        } else {
            opaque_.push_back({batchKey(item), 0.0f, i});
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Keyed& a, const Keyed& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
    });
    plan.instances.reserve(opaque_.size() + transparent_.size());
    appendRuns(items, opaque_, plan, plan.opaque);
    appendRuns(items, transparent_, plan, plan.transparent);
}

}  // namespace engine
