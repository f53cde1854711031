/*
 * Measures what a fill setting leaves of a sprite's triangles. The tests pass shapes from
 * SpriteShapes through ApplyFill and compare the summed area and the bounds with values worked out
 * by hand, so it doesn't matter how a cut edge is split into triangles. Linear fills are also held
 * against FillWindow, which must describe the same crop, and the layered coin is measured one
 * shade at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/SpriteShapes.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using namespace engine;

namespace {

// Takes absolute areas so that triangles of opposite winding don't cancel. Overlapping triangles
// count more than once, so this is the covered area only for shapes without layers.
float Area(const SpriteGeometry& geometry) {
    float area = 0.0f;
    for (const SpriteTriangle& t : geometry)
        area += std::abs(SignedArea(t));
    return area;
}

// The axis-aligned bounds of the geometry.
std::pair<Vec2, Vec2> Bounds(const SpriteGeometry& geometry) {
    // The box starts inside out, so the first vertex replaces both corners. Empty geometry returns
    // it that way, which fails any comparison with a real box.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const SpriteTriangle& t : geometry)
        for (const Vec2& p : t.p) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo, hi};
}

// A unit square of area 1, so the area left after a cut can be compared with the fill amount
// directly.
const SpriteGeometry kSquare = SpriteShapes::Build("white");

}  // namespace

TEST(FillGeometry, LinearFillsCropFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 lo, hi;
    };
    // Y runs upward. A fill of 0.3 from the right keeps x from 1 - 0.3 = 0.7 to 1, and one of 0.6
    // from the top keeps y from 1 - 0.6 = 0.4 to 1.
    const Case cases[] = {
        {FillMethod::Horizontal, int(OriginHorizontal::Left), 0.3f, {0, 0}, {0.3f, 1}},
        {FillMethod::Horizontal, int(OriginHorizontal::Right), 0.3f, {0.7f, 0}, {1, 1}},
        {FillMethod::Vertical, int(OriginVertical::Bottom), 0.6f, {0, 0}, {1, 0.6f}},
        {FillMethod::Vertical, int(OriginVertical::Top), 0.6f, {0, 0.4f}, {1, 1}},
    };
    for (const Case& c : cases) {
        const FillSettings fill{c.method, c.origin, c.amount, true};
        const SpriteGeometry cut = ApplyFill(kSquare, fill);
        EXPECT_NEAR(Area(cut), c.amount, 1e-5f);
        const auto [lo, hi] = Bounds(cut);
        ExpectNear(lo, c.lo, 1e-5f);
        ExpectNear(hi, c.hi, 1e-5f);
        // The texture window is the same crop.
        const UiRect window = FillWindow(fill);
        ExpectNear(window.min, c.lo, 1e-5f);
        ExpectNear(window.max(), c.hi, 1e-5f);
    }
}

TEST(FillGeometry, NothingAtZeroAndEverythingAtOne) {
    for (FillMethod method :
         {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        // Amounts outside 0 to 1 act as the nearer end: -0.5 gives no triangles at all and 1.5
        // gives the whole square.
        EXPECT_TRUE(ApplyFill(kSquare, {method, 0, 0.0f, true}).empty());
        EXPECT_TRUE(ApplyFill(kSquare, {method, 0, -0.5f, true}).empty());
        EXPECT_NEAR(Area(ApplyFill(kSquare, {method, 0, 1.0f, true})), 1.0f, 1e-6f);
        EXPECT_NEAR(Area(ApplyFill(kSquare, {method, 0, 1.5f, true})), 1.0f, 1e-6f);
    }
}

// On a disc the pie's area is the fill amount of the whole; on the square it is too at every
// eighth of a turn, where the pie's edge meets a corner or an edge's middle.
TEST(FillGeometry, RadialPieCoversTheFillAmountOfTheTurn) {
    const SpriteGeometry disc = SpriteShapes::Build("circle");
    const float discArea = Area(disc);
    for (float amount : {0.05f, 0.125f, 0.3f, 0.5f, 0.62f, 0.875f, 0.99f}) {
        SCOPED_TRACE(amount);
        for (bool clockwise : {true, false}) {
            const FillSettings fill{FillMethod::Radial360, int(Origin360::Top), amount, clockwise};
            // Dividing by the disc's own measured area takes its radius and its straight-edged
            // outline out of the comparison.
            EXPECT_NEAR(Area(ApplyFill(disc, fill)) / discArea, amount, 0.01f);
        }
    }
    // One eighth is a triangle with two legs of 0.5, so its area is 0.5 * 0.5 / 2 = 0.125, the
    // fill amount itself.
    for (int eighths = 1; eighths < 8; ++eighths) {
        const float amount = eighths / 8.0f;
        for (int origin = 0; origin < 4; ++origin)
            EXPECT_NEAR(Area(ApplyFill(kSquare, {FillMethod::Radial360, origin, amount, true})),
                        amount, 1e-5f);
    }
}

TEST(FillGeometry, RadialPieStartsAtItsOriginAndTurnsItsWay) {
    struct Case {
        Origin360 origin;
        bool clockwise;
        Vec2 lo, hi;  // the quarter a fill of 0.25 keeps
    };
    // The last two cases reach the lower left quarter from opposite sides: clockwise from the
    // bottom and counterclockwise from the left.
    const Case cases[] = {
        {Origin360::Top, true, {0.5f, 0.5f}, {1, 1}},
        {Origin360::Top, false, {0, 0.5f}, {0.5f, 1}},
        {Origin360::Right, true, {0.5f, 0}, {1, 0.5f}},
        {Origin360::Bottom, true, {0, 0}, {0.5f, 0.5f}},
        {Origin360::Left, false, {0, 0}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const SpriteGeometry cut =
            ApplyFill(kSquare, {FillMethod::Radial360, int(c.origin), 0.25f, c.clockwise});
        EXPECT_NEAR(Area(cut), 0.25f, 1e-5f);
        const auto [lo, hi] = Bounds(cut);
        ExpectNear(lo, c.lo, 1e-5f);
        ExpectNear(hi, c.hi, 1e-5f);
    }
    // A sliver from twelve o'clock clockwise lies just right of the top middle.
    const SpriteGeometry sliver = ApplyFill(kSquare, {FillMethod::Radial360, 0, 0.02f, true});
    const auto [lo, hi] = Bounds(sliver);
    ExpectNear(lo, {0.5f, 0.5f}, 1e-5f);
    EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
    // The pie's edge leaves the centre and climbs 0.5 to the top side, moving sideways by 0.5 *
    // tan(angle). For 0.02 of a turn, about 0.126 radians, that gives x near 0.563.
    EXPECT_NEAR(hi.x, 0.5f + 0.5f * std::tan(0.02f * 6.2831853f), 1e-4f);
}

TEST(FillGeometry, LayeredShapesKeepTheirShadesWhenCut) {
    const SpriteGeometry coin = SpriteShapes::Build("coin");
    const SpriteGeometry half = ApplyFill(coin, {FillMethod::Horizontal, 0, 0.5f, true});
    // The shades are compared exactly, so these literals must equal the coin's own values and the
    // cut must pass a shade on unchanged.
    for (float shade : {0.75f, 1.0f, 0.82f}) {
        float whole = 0.0f, cut = 0.0f;
        for (const SpriteTriangle& t : coin)
            if (t.shade == shade) whole += std::abs(SignedArea(t));
        for (const SpriteTriangle& t : half)
            if (t.shade == shade) cut += std::abs(SignedArea(t));
        // Without this check a shade the coin doesn't have would pass below, as 0 against 0 with a
        // tolerance of 0.
        EXPECT_GT(whole, 0.0f);
        EXPECT_NEAR(cut, whole * 0.5f, whole * 0.01f);  // the coin is symmetric left to right
    }
}
