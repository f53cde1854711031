#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/SpriteShapes.h"

using namespace engine;

TEST(SpriteShapes, EveryNameGivesGeometryInsideTheUnitBox) {
    const std::vector<std::string> expected = {
        "white",         "panel", "circle",    "coin",      "log",  "rock",
        "sword",         "axe",   "pick",      "backpack",  "gear", "close",
        "pointing_hand", "arrow", "switch_on", "switch_off"};
    EXPECT_EQ(SpriteShapes::Names(), expected);
    for (const std::string& name : SpriteShapes::Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SpriteShapes::Has(name));
        for (Vec2 size : {Vec2(1, 1), Vec2(600, 80)}) {
            const SpriteGeometry shape = SpriteShapes::Build(name, size);
            ASSERT_FALSE(shape.empty());
            float area = 0.0f;
            for (const SpriteTriangle& t : shape) {
                area += std::abs(SignedArea(t));
                EXPECT_GT(t.shade, 0.0f);
                EXPECT_LE(t.shade, 1.0f);
                for (const Vec2& p : t.p) {
                    EXPECT_GE(p.x, -1e-5f);
                    EXPECT_LE(p.x, 1 + 1e-5f);
                    EXPECT_GE(p.y, -1e-5f);
                    EXPECT_LE(p.y, 1 + 1e-5f);
                }
            }
            // Something visible: at least a twentieth of the box is covered.
            EXPECT_GT(area, 0.05f);
        }
    }
    EXPECT_FALSE(SpriteShapes::Has("Wood"));
    EXPECT_TRUE(SpriteShapes::Build("Wood").empty());
}

// Stretched along its long side, a panel keeps corners of one radius in drawn units.
TEST(SpriteShapes, PanelCornersStayRoundWhenStretched) {
    const Vec2 size(600, 80);
    const SpriteGeometry panel = SpriteShapes::Build("panel", size);
    // The outline's lowest point near the left edge, in drawn units, tells the corner's reach.
    float cornerX = 1e9f, cornerY = 1e9f;
    for (const SpriteTriangle& t : panel)
        for (const Vec2& p : t.p) {
            const Vec2 drawn = p * size;
            if (drawn.y < 1e-3f) cornerX = std::min(cornerX, drawn.x);
            if (drawn.x < 1e-3f) cornerY = std::min(cornerY, drawn.y);
        }
    EXPECT_NEAR(cornerX, 20.0f, 1e-2f);  // a quarter of the short side
    EXPECT_NEAR(cornerY, 20.0f, 1e-2f);
}
