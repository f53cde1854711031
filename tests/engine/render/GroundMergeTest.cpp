/*
 * Checks the merged ground mesh against a simple model of the same layers stacked and blended
 * point by point. Expected works out the height and colour seen from above, TopsAt reads the same
 * from the mesh, and a grid of samples compares the two. Two further tests look at what a view
 * from above cannot show: whether faces share their edges exactly, and how the upright walls close
 * a step in height. Outlines are 2D, with the y of a glm::vec2 standing for world z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/GroundMerge.h"

using namespace engine;

namespace {

// Corners run in order round the square, starting at the lowest x and z, and half is half the
// side: Square(0, 0, 3) spans -3 to 3 on both axes.
std::vector<glm::vec2> Square(float cx, float cz, float half) {
    return {{cx - half, cz - half},
            {cx + half, cz - half},
            {cx + half, cz + half},
            {cx - half, cz + half}};
}

// The bay shape: a square with a notch cut into its east side.
std::vector<glm::vec2> Notched() {
    return {{-4, -4}, {4, -4}, {4, -1}, {0, -0.5f}, {0, 0.5f}, {4, 1}, {4, 4}, {-4, 4}};
}

// Even-odd test: counts the edges crossed by a ray from p towards +x, so it works for concave
// outlines such as Notched. Comparing with > at both ends counts a corner shared by two edges once
// and skips edges of constant y, which would divide by zero. For the origin in Square(0, 0, 3)
// only the edge at x = 3 is crossed, so it is inside.
bool Inside(glm::vec2 p, const std::vector<glm::vec2>& polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// What the layers, drawn one over another, show at a point from above: height and colour.
std::optional<std::pair<float, glm::vec3>> Expected(const std::vector<GroundLayer>& layers,
                                                    glm::vec2 p) {
    std::vector<const GroundLayer*> over;
    for (const GroundLayer& l : layers)
        if (Inside(p, l.outline)) over.push_back(&l);
    if (over.empty()) return std::nullopt;
    // Highest layer first. The stable sort keeps layers of equal height in their listed order, so
    // the earlier one counts as the upper.
    std::stable_sort(over.begin(), over.end(), [](const GroundLayer* a, const GroundLayer* b) {
        return a->height > b->height;
    });
    glm::vec3 color(0.0f);
    float through = 1.0f;
    for (std::size_t i = 0; i < over.size() && through > 0.0f; ++i) {
        // The lowest layer counts as opaque whatever its alpha, since nothing lies under it to
        // show through. For kWater over kSea the red is 0.75 * 0.2 + 0.25 * 0.1 = 0.175.
        const float alpha = i + 1 == over.size() ? 1.0f : over[i]->color.a;
        color += through * alpha * glm::vec3(over[i]->color);
        through *= 1.0f - alpha;
    }
    // The height is that of the topmost layer even where it is translucent; layers below add only
    // their colour.
    return std::make_pair(over.front()->height, color);
}

struct Hit {
    float height;
    glm::vec3 color;
};

// Every upward face over the point (seen from above).
std::vector<Hit> TopsAt(const MeshData& mesh, glm::vec2 p) {
    std::vector<Hit> hits;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        // Drops walls and downward faces. Seen from above a wall shrinks to a line, and the side
        // tests below would mean nothing for it.
        if (glm::cross(b - a, c - a).y <= 0.0f) continue;
        auto side = [&](glm::vec3 u, glm::vec3 v) {
            return (v.x - u.x) * (p.y - u.z) - (v.z - u.z) * (p.x - u.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        // Accepts both windings in the x-z plane. Zero counts as inside, so a point on an edge
        // shared by two triangles would be reported twice.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
            hits.push_back({a.y, mesh.colors[mesh.indices[t]]});
    }
    return hits;
}

struct Case {
    const char* name;
    std::vector<GroundLayer> layers;
};

const glm::vec4 kSea{0.1f, 0.3f, 0.6f, 1.0f};
const glm::vec4 kWater{0.2f, 0.5f, 0.9f, 0.75f};
const glm::vec4 kSand{0.9f, 0.8f, 0.6f, 1.0f};
const glm::vec4 kGrass{0.4f, 0.7f, 0.3f, 1.0f};

std::vector<Case> Cases() {
    return {
        {"one square", {{Square(0, 0, 3), 0.0f, 0.5f, kGrass}}},
        {"nested",
         {{Square(0, 0, 5), -0.5f, 0.0f, kSea}, {Square(0.5f, 0, 2), 0.0f, 1.0f, kGrass}}},
        {"overlapping",
         {{Square(-1, 0, 2), 0.0f, 0.2f, kSand}, {Square(1, 0.5f, 2), 0.1f, 0.2f, kGrass}}},
        {"apart", {{Square(-3, 0, 1), 0.0f, 0.2f, kSand}, {Square(3, 0, 1), 0.0f, 0.2f, kGrass}}},
        {"translucent over opaque",
         {{Square(0, 0, 5), -0.6f, 0.0f, kSea}, {Square(0, 0, 3), -0.35f, 0.0f, kWater}}},
        {"island stack",
         {{Square(0, 0, 6), -0.6f, 0.0f, kSea},
          {Square(0, 0, 5), -0.35f, 0.0f, kWater},
          {Notched(), 0.0f, 1.2f, kGrass},
          {Square(-1.5f, 0, 1.5f), 0.01f, 0.05f, kSand}}},
    };
}

}  // namespace

TEST(GroundMerge, EachPointShowsOnceWhatTheLayersStackedShowThere) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = mergeGroundLayers(c.layers);
        ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
        int checked = 0;
        // Off the grid of the outlines' corners, so no sample lies on an edge.
        for (float x = -6.9f; x < 7.0f; x += 0.37f) {
            for (float z = -6.9f; z < 7.0f; z += 0.41f) {
                const auto expected = Expected(c.layers, {x, z});
                const std::vector<Hit> hits = TopsAt(mesh, {x, z});
                if (!expected) {
                    EXPECT_TRUE(hits.empty()) << "at " << x << ", " << z;
                    continue;
                }
                // One face exactly: none would be a hole, and two would be overlapping faces left
                // unmerged. The assertion also guards the hits[0] below.
                ASSERT_EQ(hits.size(), 1u) << "at " << x << ", " << z;
                EXPECT_FLOAT_EQ(hits[0].height, expected->first) << "at " << x << ", " << z;
                EXPECT_LT(glm::length(hits[0].color - expected->second), 1e-4f)
                    << "at " << x << ", " << z;
                ++checked;
            }
        }
        // Keeps the test from passing without comparing anything. The smallest cover, two squares
        // of side 2, is 8 square units, or about 50 samples of 0.37 by 0.41.
        EXPECT_GT(checked, 10);
    }
}

// A crack between two faces shows the background through the ground. Every edge of the mesh is
// shared by two of its triangles except the edges round the outside of all the layers, and an
// edge with a vertex lying inside it (a T-junction) would count once on each side.
TEST(GroundMerge, FacesMeetEdgeToEdgeWithNoCracks) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = mergeGroundLayers(c.layers);
        using Key = std::tuple<float, float, float, float, float, float>;
        // Edges are keyed by position and not by index, because faces that differ in colour or
        // normal need their own vertices at the same place. Coordinates must match exactly:
        // corners that are merely close count as different edges, since they could leave a crack.
        std::map<Key, int> uses;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                glm::vec3 a = mesh.positions[mesh.indices[t + k]];
                glm::vec3 b = mesh.positions[mesh.indices[t + (k + 1) % 3]];
                // Neighbouring triangles run along a shared edge in opposite directions, so the
                // ends are put in one fixed order before counting.
                if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) std::swap(a, b);
                ++uses[{a.x, a.y, a.z, b.x, b.y, b.z}];
            }
        }
        int open = 0;
        for (const auto& [edge, count] : uses) {
            const glm::vec2 a(std::get<0>(edge), std::get<2>(edge));
            const glm::vec2 b(std::get<3>(edge), std::get<5>(edge));
            // Edges are judged at their midpoint, away from corners where several outlines may
            // meet.
            const glm::vec2 m = 0.5f * (a + b);
            // An edge round the outside (an upright one where a wall ends there too) has
            // nothing on some side of it.
            bool outside = false;
            for (int k = 0; k < 8; ++k) {
                // Eight probes 45 degrees apart (0.785398 radians), on a circle of radius 0.001
                // round the midpoint. If one of them finds no layer, the edge lies on the outer
                // border.
                const float angle = 0.785398f * static_cast<float>(k);
                outside = outside || !Expected(c.layers, m + 1e-3f * glm::vec2(std::cos(angle),
                                                                               std::sin(angle)));
            }
            // A border edge may also be used twice, as where a top meets its wall, and then goes
            // on to the check below and passes.
            if (outside && count == 1) continue;
            EXPECT_EQ(count, 2) << "edge (" << a.x << ", " << a.y << ") - (" << b.x << ", " << b.y
                                << ") at height " << std::get<1>(edge);
            // The sixth bad edge ends the whole test, including the cases still to come, to keep
            // the output readable.
            if (count != 2 && ++open > 5) return;
        }
    }
}

// Grass at height 0 lies on sea at -0.5, so the step to close is 0.5 high. A thickness of 1 is cut
// off at the sea, -0.5. A thickness of 0.2 ends at -0.2, and the curtain covers the rest down to
// -0.5. With no thickness the curtain covers the whole step.
TEST(GroundMerge, AStepIsClosedByTheSkirtThenByWhatLiesUnderTheHigherLayer) {
    struct Step {
        const char* name;
        float thickness;  // of the higher layer
        float skirtTo;    // the skirt's lower edge
        bool curtain;     // a band below it, coloured as what lies under the higher layer
    };
    const Step steps[] = {
        {"skirt deeper than the step", 1.0f, -0.5f, false},
        {"skirt shorter than the step", 0.2f, -0.2f, true},
        {"no skirt", 0.0f, 0.0f, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::vector<GroundLayer> layers{{Square(0, 0, 5), -0.5f, 0.0f, kSea},
                                              {Square(0, 0, 2), 0.0f, s.thickness, kGrass}};
        const MeshData mesh = mergeGroundLayers(layers);
        // The walls: faces that are not flat, all on the higher square's outline, facing out.
        float skirtLow = 1.0f, curtainLow = 1.0f;
        int walls = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[t]];
            const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
            const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);
            // The tilt is measured against the length of the normal, which grows with the
            // triangle's area, so large and small faces are judged alike.
            if (std::abs(n.y) > 1e-6f * glm::length(n)) continue;
            ++walls;
            const glm::vec3 centre = (a + b + c) / 3.0f;
            // On the outline of the inner square the larger of |x| and |z| is 2. The sea has no
            // thickness and nothing beneath it, so its own outline at 5 must carry no wall.
            EXPECT_NEAR(std::max(std::abs(centre.x), std::abs(centre.z)), 2.0f, 1e-4f);
            // The square is centred on the origin, so the direction from there to the wall's
            // centre points outwards.
            EXPECT_GT(glm::dot(n, glm::vec3(centre.x, 0.0f, centre.z)), 0.0f) << "faces inward";
            const glm::vec3 color = mesh.colors[mesh.indices[t]];
            const float low = std::min({a.y, b.y, c.y});
            EXPECT_LE(std::max({a.y, b.y, c.y}), 1e-6f);
            // Colour tells the two kinds of wall apart: the skirt belongs to the grass, the
            // curtain takes the colour of the sea.
            if (glm::length(color - glm::vec3(kGrass)) < 1e-5f) {
                // The skirt is lit as the side it is.
                EXPECT_LT(std::abs(mesh.normals[mesh.indices[t]].y), 1e-5f);
                skirtLow = std::min(skirtLow, low);
            } else {
                EXPECT_LT(glm::length(color - glm::vec3(kSea)), 1e-5f);
                EXPECT_FLOAT_EQ(mesh.normals[mesh.indices[t]].y, 1.0f);  // as the sea it shows
                curtainLow = std::min(curtainLow, low);
            }
        }
        EXPECT_GT(walls, 0);
        if (s.thickness > 0.0f) {
            EXPECT_FLOAT_EQ(skirtLow, s.skirtTo);
        }
        if (s.curtain) {
            EXPECT_FLOAT_EQ(curtainLow, -0.5f);
        } else {
            EXPECT_EQ(curtainLow, 1.0f) << "a curtain where the skirt already reaches down";
        }
    }
}

TEST(GroundMerge, ALayerOfFewerThanThreePointsIsRefused) {
    // Three points are listed but two coincide, leaving two distinct ones. Repeated points must
    // not count towards the three an outline needs.
    const std::vector<GroundLayer> layers{{{{0, 0}, {1, 0}, {1, 0}}, 0.0f, 0.0f, kSand}};
    EXPECT_THROW(mergeGroundLayers(layers), std::invalid_argument);
}
