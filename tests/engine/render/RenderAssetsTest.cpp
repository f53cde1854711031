/*
 * Covers the store of meshes, materials and textures that hands out handles. Bad meshes are
 * refused before they are stored. Texture edits raise a version number, and a holder of an older
 * copy passes its version to learn which rows to refresh.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderAssets.h"

using namespace engine;

TEST(RenderAssets, RejectsMeshesTheGpuWouldReadPast) {
    RenderAssets assets;
    MeshData fewerNormals = makeBox();
    fewerNormals.normals.pop_back();
    MeshData badIndex = makeBox();
    // The box has 24 vertices, so 24 is the first index out of range.
    badIndex.indices[4] = 24;
    MeshData loose = makeBox();
    // Leaves 35 indices, which is not a whole number of triangles.
    loose.indices.pop_back();
    MeshData fewerColors = makeBox();
    // One colour short; colours must match the positions in number.
    fewerColors.colors.assign(fewerColors.positions.size() - 1, glm::vec3(1.0f));
    for (MeshData* m : {&fewerNormals, &badIndex, &loose, &fewerColors}) {
        try {
            assets.addMesh("crate", *m);
            // Records the failure without leaving the test, so the remaining meshes are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("mesh 'crate'"), std::string::npos) << e.what();
        }
    }
    // A refused mesh leaves no entry behind, nor its name.
    EXPECT_EQ(assets.meshCount(), 0u);
    const MeshHandle box = assets.addMesh("box", makeBox());
    EXPECT_EQ(assets.findMesh("box"), box);
    EXPECT_FALSE(assets.findMesh("crate"));
    EXPECT_THROW(assets.mesh(MeshHandle{2}), std::out_of_range);
    EXPECT_THROW(assets.material(MaterialHandle{}), std::out_of_range);
}

TEST(RenderAssets, TextureChangesRaiseTheVersionTheRendererWatches) {
    RenderAssets assets;
    const TextureHandle t = assets.addTexture(Image{1, 1, {1, 2, 3, 4}});
    const std::uint32_t first = assets.textureVersion(t);
    assets.setTexture(t, Image{2, 1, std::vector<std::uint8_t>(8, 9)});
    EXPECT_GT(assets.textureVersion(t), first);
    EXPECT_EQ(assets.texture(t).width, 2);
    const std::uint32_t second = assets.textureVersion(t);
    // The handle still answers after removal, with an empty image and a raised version, so a
    // watcher can notice the change.
    assets.removeTexture(t);
    EXPECT_GT(assets.textureVersion(t), second);
    EXPECT_EQ(assets.texture(t).width, 0);
    // Handles are not reused: a new texture never inherits a removed one's GPU copy.
    EXPECT_NE(assets.addTexture(Image{1, 1, {0, 0, 0, 0}}), t);
}

TEST(RenderAssets, ChangedRowsSinceAVersionCoverEveryRowChangeAfterIt) {
    RenderAssets assets;
    const TextureHandle t = assets.addTexture(Image{2, 8, std::vector<std::uint8_t>(64, 0)});
    const std::uint32_t start = assets.textureVersion(t);
    // An empty result has two meanings, up to date or too much changed for a row range, so compare
    // versions first to tell them apart.
    EXPECT_FALSE(assets.changedRowsSince(t, start)) << "nothing changed";
    // Three rows of two pixels at four bytes; the calls below read at most two rows.
    const std::vector<std::uint8_t> rows(3 * 2 * 4, 7);
    assets.setTextureRows(t, 5, 2, rows.data());
    const std::uint32_t afterFirst = assets.textureVersion(t);
    assets.setTextureRows(t, 1, 1, rows.data());
    EXPECT_EQ(assets.texture(t).pixel(1, 6)[0], 7);
    EXPECT_EQ(assets.texture(t).pixel(0, 4)[0], 0);

    struct Case {
        std::uint32_t since;
        int first, count;
    };
    // From the start, rows 5 to 6 and row 1 merge into one range, 1 to 6, which also takes in the
    // unchanged rows 2 to 4. After the first change only row 1 is left.
    for (const Case c : {Case{start, 1, 6}, Case{afterFirst, 1, 1}}) {
        const auto range = assets.changedRowsSince(t, c.since);
        ASSERT_TRUE(range) << c.since;
        EXPECT_EQ(range->first, c.first);
        EXPECT_EQ(range->count, c.count);
    }
    // A whole new picture: whatever was sent before goes again whole.
    assets.setTexture(t, Image{2, 8, std::vector<std::uint8_t>(64, 1)});
    EXPECT_FALSE(assets.changedRowsSince(t, afterFirst));
    // Rows 7 and 8 are asked for, but the last row is 7.
    EXPECT_THROW(assets.setTextureRows(t, 7, 2, rows.data()), std::out_of_range);
}

// An atlas added to all game long: a copy a change or two behind still gets only rows, however
// many changes came before; only one far behind goes whole.
TEST(RenderAssets, ALongHistoryOfRowChangesStillAnswersForRecentVersions) {
    RenderAssets assets;
    const TextureHandle t = assets.addTexture(Image{2, 8, std::vector<std::uint8_t>(64, 0)});
    const std::uint32_t start = assets.textureVersion(t);
    const std::vector<std::uint8_t> row(2 * 4, 7);
    // Each call raises the version by one, which the now - 1 and now - 2 below rely on.
    for (int i = 0; i < 650; ++i)
        assets.setTextureRows(t, i % 8, 1, row.data());
    const std::uint32_t now = assets.textureVersion(t);
    struct Case {
        std::uint32_t since;
        int first, count;
    };
    // The last changes were rows 1 (i = 649) and 0.
    for (const Case c : {Case{now - 1, 1, 1}, Case{now - 2, 0, 2}}) {
        const auto range = assets.changedRowsSince(t, c.since);
        ASSERT_TRUE(range) << now - c.since << " changes behind";
        EXPECT_EQ(range->first, c.first);
        EXPECT_EQ(range->count, c.count);
    }
    // The version did change, so empty here means the whole texture must be sent.
    EXPECT_FALSE(assets.changedRowsSince(t, start)) << "too far behind to tell";
}
