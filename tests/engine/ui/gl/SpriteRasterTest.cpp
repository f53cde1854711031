/*
 * Checks RasterizeSprite, which turns sprite triangles into an image with coverage in the fourth
 * channel. Each named shape is compared with a slower reference that samples every pixel on a
 * finer grid. Small hand-made geometries then pin down the drawing order, the row direction and
 * the clipping at the unit square.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/SpriteShapes.h"
#include "engine/ui/gl/SpriteRaster.h"

using namespace engine;

namespace {

constexpr int kSize = 32;

// Share of a pixel's square covered by the shape, measured by brute force on a fine grid.
float ReferenceCoverage(const SpriteGeometry& geometry, int px, int py) {
    constexpr int kFine = 8;
    int inside = 0;
    for (int sy = 0; sy < kFine; ++sy)
        for (int sx = 0; sx < kFine; ++sx) {
            // Samples sit in the middle of their grid cells. Y is flipped because pixel rows run
            // down while shape coordinates run up.
            const Vec2 p((px + (sx + 0.5f) / kFine) / kSize,
                         1.0f - (py + (sy + 0.5f) / kFine) / kSize);
            for (const SpriteTriangle& t : geometry) {
                const auto edge = [&](Vec2 a, Vec2 b) {
                    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                };
                const float e0 = edge(t.p[0], t.p[1]);
                const float e1 = edge(t.p[1], t.p[2]);
                const float e2 = edge(t.p[2], t.p[0]);
                // Accepting all three signs either way makes the winding irrelevant, and a point
                // on an edge counts as inside.
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) {
                    ++inside;
                    // Stops at the first hit so that overlapping layers count a sample once and
                    // the share can't exceed 1.
                    break;
                }
            }
        }
    return static_cast<float>(inside) / (kFine * kFine);
}

}  // namespace

TEST(SpriteRaster, EveryShapesCoverageFollowsItsTriangles) {
    for (const std::string& name : SpriteShapes::Names()) {
        const SpriteGeometry geometry = SpriteShapes::Build(name);
        const Image image = RasterizeSprite(geometry, kSize);
        ASSERT_EQ(image.width, kSize);
        // The limit for a single pixel is loose, so the mean error catches a small shift or bias
        // spread over the whole shape.
        double error = 0.0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float raster = image.pixel(x, y)[3] / 255.0f;
                const float reference = ReferenceCoverage(geometry, x, y);
                // 4×4 samples against a fine grid: an edge pixel may be off by a few samples.
                EXPECT_NEAR(raster, reference, 0.35f) << name << " at " << x << "," << y;
                error += std::abs(raster - reference);
            }
        EXPECT_LT(error / (kSize * kSize), 0.02) << name;
    }
}

TEST(SpriteRaster, TopmostTriangleGivesTheShadeAndRowsRunTopDown) {
    // The lower half at shade 0.5, with a full-shade triangle over its left half.
    SpriteGeometry geometry = {
        {{Vec2(0, 0), Vec2(1, 0), Vec2(1, 0.5f)}, 0.5f},
        {{Vec2(0, 0), Vec2(1, 0.5f), Vec2(0, 0.5f)}, 0.5f},
        {{Vec2(0, 0), Vec2(0.5f, 0), Vec2(0.5f, 0.5f)}, 1.0f},
        {{Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(0, 0.5f)}, 1.0f},
    };
    const Image image = RasterizeSprite(geometry, 8);
    // Row 1 of 8 has its centre at y = 1 - 1.5 / 8 = 0.8125, above the shape, while row 6 is at
    // 0.1875, inside it.
    EXPECT_EQ(image.pixel(4, 1)[3], 0);    // upper half: empty
    EXPECT_EQ(image.pixel(1, 6)[3], 255);  // lower left
    EXPECT_EQ(image.pixel(1, 6)[0], 255);
    EXPECT_EQ(image.pixel(6, 6)[3], 255);  // lower right
    // Shade 0.5 is 127.5 of 255, which must round up. The shade changes only the colour, and alpha
    // stays full.
    EXPECT_EQ(image.pixel(6, 6)[0], 128);
}

TEST(SpriteRaster, GeometryOutsideTheUnitSquareIsClipped) {
    // The long side runs along x + y = 2 and just touches the corner (1, 1), so the triangle
    // covers the whole unit square and every pixel must be full.
    SpriteGeometry geometry = {{{Vec2(-1, -1), Vec2(3, -1), Vec2(-1, 3)}, 1.0f}};
    const Image image = RasterizeSprite(geometry, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y)[3], 255) << x << "," << y;
}
