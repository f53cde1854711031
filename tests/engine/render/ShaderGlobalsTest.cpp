/*
 * Checks how ShaderGlobals stores named values by kind, and how LightCircleReader turns the
 * numbered ones into a packed uniform array. Each test fills a fresh store; the circle tests hand
 * it to read, which returns a count, circles with the position in xyz and the radius in w, a night
 * tint and an edge softness. The radius alone decides whether a slot is lit.
 */
#include <gtest/gtest.h>

#include "engine/render/LightCircles.h"
#include "engine/render/ShaderGlobals.h"

using namespace engine;

TEST(ShaderGlobals, ValuesKeepTheirKindAndLastWriteWins) {
    ShaderGlobals g;
    EXPECT_FALSE(g.getFloat("_Radius1"));
    g.setFloat("_Radius1", 2.5f);
    g.setVector("_ObjPos1", {1, 2, 3, 0});
    EXPECT_EQ(g.getFloat("_Radius1"), 2.5f);
    EXPECT_EQ(g.getVector("_ObjPos1"), glm::vec4(1, 2, 3, 0));
    // Asking for the other kind finds nothing rather than a reinterpretation.
    EXPECT_FALSE(g.getVector("_Radius1"));
    EXPECT_FALSE(g.getFloat("_ObjPos1"));
    // The vector replaces the float stored under this name, so a name holds one kind at a time.
    g.setVector("_Radius1", glm::vec4(7));
    EXPECT_FALSE(g.getFloat("_Radius1"));
    EXPECT_EQ(g.getVector("_Radius1"), glm::vec4(7));
}

TEST(LightCircles, LitNumberedGlobalsArePackedInSlotOrder) {
    ShaderGlobals g;
    g.setVector("_ObjPos1", {1, 0, 2, 9});  // w is not the radius
    g.setFloat("_Radius1", 3.0f);
    g.setVector("_ObjPos16", {-4, 1, 5, 0});
    g.setFloat("_Radius16", 7.5f);
    g.setVector("_ObjPos4", {8, 0, 8, 0});   // a position without a radius stays dark
    g.setFloat("_Radius5", 2.0f);            // a radius without a position sits at the origin
    g.setFloat("_Radius6", -1.0f);           // a collapsed zone
    g.setFloat("_Radius7", 0.0f);            // an unlit one
    g.setVector("_ObjPos17", {1, 1, 1, 0});  // beyond the shader's slots
    g.setFloat("_Radius17", 1.0f);

    const LightCircleUniforms u = LightCircleReader().read(g);
    // Only slots 1, 5 and 16 have a positive radius within range, so they land at indexes 0, 1 and
    // 2.
    ASSERT_EQ(u.count, 3);
    EXPECT_EQ(u.circles[0], glm::vec4(1, 0, 2, 3));
    EXPECT_EQ(u.circles[1], glm::vec4(0, 0, 0, 2));
    EXPECT_EQ(u.circles[2], glm::vec4(-4, 1, 5, 7.5f));
    for (int i = 3; i < kLightCircleCount; ++i)
        EXPECT_EQ(u.circles[i], glm::vec4(0.0f)) << i;
}

TEST(LightCircles, EverySlotLitFillsThemAll) {
    ShaderGlobals g;
    for (int i = 1; i <= kLightCircleCount; ++i)
        g.setFloat("_Radius" + std::to_string(i), static_cast<float>(i));
    const LightCircleUniforms u = LightCircleReader().read(g);
    ASSERT_EQ(u.count, kLightCircleCount);
    // Slots count from 1 and indexes from 0, so the last entry holds the radius set for slot
    // kLightCircleCount.
    EXPECT_EQ(u.circles[kLightCircleCount - 1].w, static_cast<float>(kLightCircleCount));
}

TEST(LightCircles, NightTintAndEdgeHaveDefaultsTheGameCanOverride) {
    ShaderGlobals g;
    LightCircleReader reader;
    EXPECT_EQ(reader.read(g).nightTint, kDefaultNightTint);
    EXPECT_EQ(reader.read(g).edgeSoftness, kDefaultEdgeSoftness);
    g.setVector("_NightTint", {0.1f, 0.1f, 0.3f, 1});
    g.setFloat("_EdgeSoftness", 0.5f);
    // The same reader sees the new values, so read has to consult the store on each call.
    EXPECT_EQ(reader.read(g).nightTint, glm::vec4(0.1f, 0.1f, 0.3f, 1));
    EXPECT_EQ(reader.read(g).edgeSoftness, 0.5f);
}
