/*
 * Tests generated meshes, polygon triangulation and extruded ground by measuring the result
 * instead of comparing vertex lists. Small helpers read triangles through the index buffer and
 * turn them into face vectors, areas and volumes. The tests then compare those with values known
 * from geometry, so a different tessellation can still pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshPrimitives.h"
#include "engine/render/Triangulation.h"

using namespace engine;

namespace {

// Nothing is range-checked here, neither the triangle number nor the index read from the mesh, and
// k must be 0 to 2.
glm::vec3 corner(const MeshData& m, std::size_t triangle, int k) {
    return m.positions[m.indices[triangle * 3 + k]];
}

// The result points to the side from which the corners run counter-clockwise, and its length is
// twice the triangle's area.
glm::vec3 faceCross(const MeshData& m, std::size_t t) {
    const glm::vec3 a = corner(m, t, 0);
    return glm::cross(corner(m, t, 1) - a, corner(m, t, 2) - a);
}

// Divergence theorem: positive and equal to the volume only for a closed, outward-wound mesh.
float signedVolume(const MeshData& m) {
    float v = 0.0f;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        // Each term is six times the signed volume of the tetrahedron between the origin and the
        // triangle. Triangles facing away from the origin add and those facing it subtract, so the
        // origin may lie anywhere.
        v += glm::dot(corner(m, t, 0), glm::cross(corner(m, t, 1), corner(m, t, 2)));
    }
    return v / 6.0f;
}

float surfaceArea(const MeshData& m) {
    float a = 0.0f;
    for (std::size_t t = 0; t < m.triangleCount(); ++t)
        a += glm::length(faceCross(m, t)) * 0.5f;
    return a;
}

// The invariants every generated mesh keeps, whatever its shape.
void expectWellFormed(const MeshData& m) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next check.
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Must come before the triangle loop, which uses the indices to read positions and normals.
    for (std::uint32_t i : m.indices)
        ASSERT_LT(i, m.vertexCount());
    for (const glm::vec3& n : m.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 face = faceCross(m, t);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 n = m.normals[m.indices[t * 3 + k]];
            // Tested at each corner because smooth normals differ within a triangle; they may lean
            // away from the face but must stay on its front side.
            ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t << " wound against its normal";
        }
    }
}

void expectBounds(const MeshData& m, glm::vec3 min, glm::vec3 max) {
    const Bounds b = m.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], min[i], 1e-5f) << "axis " << i;
        EXPECT_NEAR(b.max[i], max[i], 1e-5f) << "axis " << i;
    }
}

constexpr float kPi = glm::pi<float>();

struct SolidCase {
    std::string name;
    std::function<MeshData()> make;
    glm::vec3 min, max;
    float volume;     // of the ideal shape
    // The sphere's 0.03 allows about 0.016 on a volume of 0.524.
    float tolerance;  // relative: tessellation shaves a little off round shapes
};

}  // namespace

TEST(MeshPrimitives, SolidsAreClosedOutwardWoundAndSized) {
    // Expected volumes come from the usual formulas. The capsule's 3.0 is its full height: the two
    // caps of radius 0.5 leave a cylinder of height 2, so the volume is 1.571 + 0.524, about
    // 2.094.
    const std::vector<SolidCase> cases = {
        {"box",
         [] {
             return makeBox({2, 1, 4});
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         8.0f,
         1e-5f},
        {"sphere", [] { return makeSphere(0.5f, 32, 16); }, glm::vec3(-0.5f), glm::vec3(0.5f),
         4.0f / 3.0f * kPi * 0.125f, 0.03f},
        {"cylinder",
         [] { return makeCylinder(0.5f, 2.0f, 32); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         kPi * 0.25f * 2.0f,
         0.01f},
        {"cone",
         [] { return makeCone(1.0f, 3.0f, 32); },
         {-1, -1.5f, -1},
         {1, 1.5f, 1},
         kPi * 3.0f / 3.0f,
         0.01f},
        {"capsule",
         [] { return makeCapsule(0.5f, 3.0f, 32, 16); },
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f},
         kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f,
         0.03f},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData m = c.make();
        expectWellFormed(m);
        expectBounds(m, c.min, c.max);
        EXPECT_NEAR(signedVolume(m), c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshPrimitives, BoxHasFlatFacesAndSharesNoCornerAcrossFaces) {
    const MeshData box = makeBox();
    // Six faces with four vertices and two triangles each.
    EXPECT_EQ(box.vertexCount(), 24u);
    EXPECT_EQ(box.triangleCount(), 12u);
    // Flat shading: each vertex normal is the axis of the face it sits on.
    for (std::size_t i = 0; i < box.vertexCount(); ++i) {
        // On a unit box a position dotted with its face axis is the half side, 0.5. A normal
        // averaged over three faces would give about 0.866 at a corner.
        EXPECT_NEAR(glm::dot(box.positions[i], box.normals[i]), 0.5f, 1e-6f);
    }
}

TEST(MeshPrimitives, FlatShapesFaceUpWithTheirArea) {
    const MeshData plane = makePlane(3.0f, 2.0f);
    const MeshData disc = makeDisc(1.0f, 64);
    for (const MeshData* m : {&plane, &disc}) {
        expectWellFormed(*m);
        for (const glm::vec3& n : m->normals)
            EXPECT_EQ(n, glm::vec3(0, 1, 0));
    }
    expectBounds(plane, {-1.5f, 0, -1}, {1.5f, 0, 1});
    EXPECT_NEAR(surfaceArea(plane), 6.0f, 1e-5f);
    expectBounds(disc, {-1, 0, -1}, {1, 0, 1});
    // A 64-sided polygon in the unit circle has area 32 * sin(2 * pi / 64), about 3.1365. That is
    // 0.16% below pi, inside the 0.5% allowed.
    EXPECT_NEAR(surfaceArea(disc), kPi, kPi * 0.005f);
}

TEST(MeshPrimitives, CapsuleShorterThanItsWidthBecomesASphere) {
    // Height 0.4 is less than the diameter of 1, so there is no room for a cylinder. The radius
    // wins and the mesh ends up 1 high.
    const MeshData m = makeCapsule(0.5f, 0.4f);
    expectWellFormed(m);
    expectBounds(m, glm::vec3(-0.5f), glm::vec3(0.5f));
}

namespace {

// Sums the triangles, whose indices refer to the polygon as it was passed in. Requiring each one
// to be counter-clockwise keeps a flipped triangle from cancelling an overlap in the total.
float triangulatedArea(std::span<const glm::vec2> polygon, const std::vector<std::uint32_t>& tris) {
    float area = 0.0f;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const glm::vec2 a = polygon[tris[t]], b = polygon[tris[t + 1]], c = polygon[tris[t + 2]];
        const glm::vec2 u = b - a, v = c - a;
        const float twice = u.x * v.y - u.y * v.x;
        EXPECT_GT(twice, 0.0f) << "triangle " << t / 3 << " is not counter-clockwise";
        area += twice * 0.5f;
    }
    return area;
}

}  // namespace

TEST(Triangulation, ConcaveOutlinesKeepTheirAreaInEitherWinding) {
    std::vector<glm::vec2> lShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Alternating radii make every second point a concave corner.
        const float r = i % 2 == 0 ? 3.0f : 1.0f;
        const float a = kPi * 2.0f * i / 10.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Collinear points along an edge and a repeated point must not upset the clipping.
    std::vector<glm::vec2> untidy = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}};
    for (const auto* outline : {&lShape, &star, &untidy}) {
        for (bool reversed : {false, true}) {
            std::vector<glm::vec2> p = *outline;
            // Reversing changes the outline's winding, yet the triangles must still come out
            // counter-clockwise.
            if (reversed) std::reverse(p.begin(), p.end());
            const auto tris = triangulatePolygon(p);
            // signedArea gives twice the area, with a sign that follows the winding, hence abs and
            // the half. The L shape covers 4 + 2 = 6, so its value is 12 or -12.
            EXPECT_NEAR(triangulatedArea(p, tris), std::abs(signedArea(p)) * 0.5f, 1e-4f);
        }
    }
}

TEST(Triangulation, RejectsOutlinesWithoutAnInside) {
    // The bow tie's lobes cancel, -4 + 4, so its signed area is zero as well.
    const std::vector<std::vector<glm::vec2>> bad = {
        {{0, 0}, {1, 1}},                  // too few points
        {{0, 0}, {1, 1}, {1, 1}, {0, 0}},  // too few distinct points
        {{0, 0}, {1, 0}, {2, 0}},          // no area
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},  // a bow tie crosses itself
    };
    for (const auto& outline : bad) {
        EXPECT_THROW(triangulatePolygon(outline), std::invalid_argument);
    }
}

TEST(MeshGround, TopKeepsTheOutlineAreaAndTheSkirtHangsBelow) {
    // A concave island given clockwise in (x, z) with the closing point repeated.
    const std::vector<glm::vec2> outline = {{0, 0}, {0, 6}, {6, 6}, {6, 0}, {3, 3}, {0, 0}};
    const float thickness = 0.5f;
    const MeshData ground = makeGround(outline, thickness);
    expectWellFormed(ground);
    // The outline's second coordinate becomes z; the top lies at y = 0 and the skirt reaches down
    // to -thickness.
    expectBounds(ground, {0, -thickness, 0}, {6, 0, 6});

    float topArea = 0.0f;
    float skirtArea = 0.0f;
    for (std::size_t t = 0; t < ground.triangleCount(); ++t) {
        const glm::vec3 n = ground.normals[ground.indices[t * 3]];
        const float area = glm::length(faceCross(ground, t)) * 0.5f;
        // An exact match is enough to pick out the top; whatever is left must be an upright wall.
        if (n == glm::vec3(0, 1, 0)) {
            topArea += area;
        } else {
            EXPECT_NEAR(n.y, 0.0f, 1e-6f);
            // Outward: the skirt faces away from the island's middle.
            const glm::vec3 middle = (corner(ground, t, 0) + corner(ground, t, 1)) * 0.5f;
            // The reference point has to be on the inner side of every wall, including the two of
            // the notch. For the notch wall on x + z = 6 it is, since 3 + 4.5 is more than 6.
            EXPECT_GT(glm::dot(n, middle - glm::vec3(3, 0, 4.5f)), 0.0f);
            skirtArea += area;
        }
    }
    // The 6 by 6 square loses a notch of base 6 and height 3, which is 9.
    EXPECT_NEAR(topArea, 36.0f - 9.0f, 1e-4f);
    // Three full sides and the two notch sides, each sqrt(3 * 3 + 3 * 3) long; the repeated
    // closing point adds no wall.
    const float perimeter = 6 + 6 + 6 + 2 * std::sqrt(18.0f);
    EXPECT_NEAR(skirtArea, perimeter * thickness, 1e-4f);
}
