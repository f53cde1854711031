#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderBatches.h"

using namespace engine;

namespace {

glm::mat4 at(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

struct Fixture {
    RenderAssets assets;
    MeshHandle box = assets.addMesh("box", makeBox());
    MeshHandle ball = assets.addMesh("ball", makeSphere());
    MaterialHandle red = assets.addMaterial({"red", {1, 0, 0, 1}, {}, true, false});
    MaterialHandle blue = assets.addMaterial({"blue", {0, 0, 1, 1}, {}, true, false});
    MaterialHandle glass = assets.addMaterial({"glass", {1, 1, 1, 0.5f}, {}, true, true});
};

}  // namespace

TEST(BatchBuilder, EqualMeshAndMaterialShareOneBatchInSubmissionOrder) {
    Fixture f;
    const std::vector<DrawItem> items = {
        {f.box, f.red, at(0, 0, 0)},  {f.ball, f.red, at(1, 0, 0)}, {f.box, f.blue, at(2, 0, 0)},
        {f.box, f.red, at(3, 0, 0)},  {{}, f.red, at(9, 9, 9)},     {f.box, {}, at(9, 9, 9)},
        {f.ball, f.red, at(6, 0, 0)}, {f.box, f.red, at(7, 0, 0)},
    };
    BatchPlan plan;
    BatchBuilder().build(items, f.assets, {.eye = {0, 10, -10}}, plan);

    ASSERT_EQ(plan.opaque.size(), 3u);
    EXPECT_TRUE(plan.transparent.empty());
    ASSERT_EQ(plan.instances.size(), 6u);  // the two items without mesh or material are left out
    std::vector<std::pair<MeshHandle, MaterialHandle>> seen;
    for (const DrawBatch& b : plan.opaque) {
        seen.emplace_back(b.mesh, b.material);
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            // Each instance's matrix (x is the item's index) belongs to an item of this batch.
            const float x = plan.instances[i][3].x;
            const DrawItem& source = items[static_cast<std::size_t>(x)];
            EXPECT_EQ(source.mesh, b.mesh);
            EXPECT_EQ(source.material, b.material);
        }
    }
    const DrawBatch& redBoxes = plan.opaque[0];
    EXPECT_EQ(redBoxes.mesh, f.box);
    EXPECT_EQ(redBoxes.count, 3u);
    EXPECT_EQ(plan.instances[redBoxes.first][3].x, 0.0f);
    EXPECT_EQ(plan.instances[redBoxes.first + 1][3].x, 3.0f);
    EXPECT_EQ(plan.instances[redBoxes.first + 2][3].x, 7.0f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(f.ball, f.red)), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(f.box, f.blue)), 1);
}

TEST(BatchBuilder, TransparentItemsGoBackToFrontAndOnlyNeighboursMerge) {
    Fixture f;
    const glm::vec3 eye{0, 0, 0};
    const std::vector<DrawItem> items = {
        {f.box, f.glass, at(0, 0, 2)},   // nearest
        {f.box, f.glass, at(0, 0, 10)},  // farthest
        {f.ball, f.glass, at(0, 0, 6)}, {f.box, f.glass, at(0, 0, 8)},
        {f.box, f.red, at(0, 0, 1)},  // opaque: not part of the sorted run
    };
    BatchPlan plan;
    BatchBuilder().build(items, f.assets, {.eye = eye}, plan);

    ASSERT_EQ(plan.opaque.size(), 1u);
    ASSERT_EQ(plan.transparent.size(), 3u);
    // Boxes at 10 and 8 merge; the ball at 6 splits them from the box at 2.
    EXPECT_EQ(plan.transparent[0].mesh, f.box);
    EXPECT_EQ(plan.transparent[0].count, 2u);
    EXPECT_EQ(plan.transparent[1].mesh, f.ball);
    EXPECT_EQ(plan.transparent[2].mesh, f.box);
    std::vector<float> depths;
    for (const DrawBatch& b : plan.transparent) {
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            depths.push_back(plan.instances[i][3].z);
        }
    }
    EXPECT_EQ(depths, (std::vector<float>{10, 8, 6, 2}));
}

TEST(BatchBuilder, ItemsTheViewCannotShowAreLeftOut) {
    Fixture f;
    // Looking along +Z from the origin: a box ahead, one behind, a long one whose scale reaches
    // into the view from the side, and a transparent one far to the left.
    glm::mat4 stretched = glm::scale(at(8, 0, 10), {12, 1, 1});
    const std::vector<DrawItem> items = {
        {f.box, f.red, at(0, 0, 10)},
        {f.box, f.red, at(0, 0, -10)},
        {f.box, f.blue, stretched},
        {f.box, f.glass, at(-40, 0, 10)},
    };
    const BatchView view{{0, 0, 0},
                         Frustum::FromViewProjection(perspectiveProjection(60, 1, 0.5f, 100) *
                                                     lookAtView({0, 0, 0}, {0, 0, 1}))};
    BatchPlan plan;
    BatchBuilder().build(items, f.assets, view, plan);

    ASSERT_EQ(plan.opaque.size(), 2u);
    EXPECT_EQ(plan.opaque[0].material, f.red);
    EXPECT_EQ(plan.opaque[0].count, 1u);
    EXPECT_EQ(plan.instances[plan.opaque[0].first][3].z, 10.0f);
    EXPECT_EQ(plan.opaque[1].material, f.blue);
    EXPECT_TRUE(plan.transparent.empty());
}

TEST(BatchBuilder, OpaqueBatchesGoNearestFirstWhateverTheirMaterial) {
    Fixture f;
    const MeshHandle plane = f.assets.addMesh("plane", makePlane(100, 100));
    const MaterialHandle sand = f.assets.addMaterial({"sand", {1, 1, 0, 1}, {}, true, false});
    // Seen from above: the sea under the island under a patch of sand, each wider than the
    // view, and a red box in front of a blue one; added in an order that sorts otherwise.
    const std::vector<DrawItem> items = {
        {plane, f.blue, at(0, -0.6f, 0)},  // the sea, lowest
        {plane, f.red, at(0, 0, 0)},       // the island
        {plane, sand, at(0, 0.01f, 0)},    // the patch, on top
        {f.box, f.blue, at(0, 1, 20)},    {f.box, f.red, at(0, 1, 5)},
        {f.box, f.red, at(0, 1, 40)},  // batched with the near red box
    };
    BatchPlan plan;
    BatchBuilder().build(items, f.assets, {.eye = {0, 15, -10}}, plan);

    std::vector<std::pair<MeshHandle, MaterialHandle>> order;
    for (const DrawBatch& b : plan.opaque)
        order.emplace_back(b.mesh, b.material);
    const std::vector<std::pair<MeshHandle, MaterialHandle>> expected = {
        {plane, sand}, {plane, f.red}, {plane, f.blue}, {f.box, f.red}, {f.box, f.blue}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(plan.opaque[3].count, 2u);
}

TEST(BatchBuilder, TheBackgroundGoesAfterEverythingElseOpaqueHoweverNear) {
    Fixture f;
    const MeshHandle ground = f.assets.addMesh("ground", makePlane(100, 100));
    DrawItem underfoot{ground, f.red, at(0, 0, 0)};
    underfoot.background = true;
    // Of the same mesh and material as the ground but not background: a batch of its own.
    const std::vector<DrawItem> items = {underfoot,
                                         {f.box, f.blue, at(0, 1, 40)},
                                         {ground, f.red, at(0, -1, 0)},
                                         {f.box, f.red, at(0, 1, 5)},
                                         {f.box, f.glass, at(0, 1, 3)}};
    BatchPlan plan;
    BatchBuilder().build(items, f.assets, {.eye = {0, 15, -10}}, plan);

    ASSERT_EQ(plan.opaque.size(), 4u);
    EXPECT_FALSE(plan.opaque[0].background);
    EXPECT_EQ(plan.opaque[0].mesh, ground);  // the nearest of the rest first, as ever
    EXPECT_EQ(plan.opaque[1].mesh, f.box);
    EXPECT_EQ(plan.opaque[2].mesh, f.box);
    EXPECT_TRUE(plan.opaque[3].background);
    EXPECT_EQ(plan.opaque[3].count, 1u);
    EXPECT_EQ(plan.instances[plan.opaque[3].first], underfoot.world);
    ASSERT_EQ(plan.transparent.size(), 1u);
}
