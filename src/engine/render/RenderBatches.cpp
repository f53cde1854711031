#include "engine/render/RenderBatches.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Background items sort after the rest; within each, by material and mesh.
std::uint64_t batchKey(const DrawItem& item) {
    return (static_cast<std::uint64_t>(item.background) << 63) |
           (static_cast<std::uint64_t>(item.material.id) << 32) | item.mesh.id;
}

// Squared distance from `eye` to the nearest point of the box `local` once placed by `world`.
float NearestSquared(const Bounds& local, const glm::mat4& world, glm::vec3 eye) {
    const glm::vec3 centre(world * glm::vec4((local.min + local.max) * 0.5f, 1.0f));
    const glm::vec3 half = (local.max - local.min) * 0.5f;
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(glm::vec3(world[axis])) * half[axis];
    const glm::vec3 outside = glm::max(glm::abs(eye - centre) - extent, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

// Appends the keyed items as runs of equal mesh and material; `depths`, when given, gets each
// run's least.
void appendRuns(const std::vector<DrawItem>& items, const auto& keyed, BatchPlan& plan,
                std::vector<DrawBatch>& batches, std::vector<float>* depths = nullptr) {
    for (const auto& k : keyed) {
        const DrawItem& item = items[k.item];
        const auto index = static_cast<std::uint32_t>(plan.instances.size());
        plan.instances.push_back(item.world);
        if (!batches.empty() && batches.back().mesh == item.mesh &&
            batches.back().material == item.material &&
            batches.back().background == item.background) {
            ++batches.back().count;
            if (depths) depths->back() = std::min(depths->back(), k.depth);
        } else {
            batches.push_back({item.mesh, item.material, index, 1, item.background});
            if (depths) depths->push_back(k.depth);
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
            const float nearest =
                NearestSquared(assets.meshBounds(item.mesh), item.world, view.eye);
            opaque_.push_back({batchKey(item), nearest, i});
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Keyed& a, const Keyed& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
    });
    plan.instances.reserve(opaque_.size() + transparent_.size());
    runDepths_.clear();
    unordered_.clear();
    appendRuns(items, opaque_, plan, unordered_, &runDepths_);
    orderNearestFirst(plan.opaque);
    appendRuns(items, transparent_, plan, plan.transparent);
}

// Opaque batches nearest first, the background after all others: what they hide then fails the
// depth test before it is shaded. Ties keep material and mesh order.
void BatchBuilder::orderNearestFirst(std::vector<DrawBatch>& opaque) {
    order_.resize(unordered_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (unordered_[a].background != unordered_[b].background) return unordered_[b].background;
        return runDepths_[a] != runDepths_[b] ? runDepths_[a] < runDepths_[b] : a < b;
    });
    for (std::uint32_t i : order_)
        opaque.push_back(unordered_[i]);
}

}  // namespace engine
