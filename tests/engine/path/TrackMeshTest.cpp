/*
 * Checks the rail and sleeper geometry built along a path. Helpers measure how far vertices stray
 * from the path, whether the triangles are usable and whether a rail is present at a given
 * distance; the first test runs them over straight, curved and rising paths. The other tests
 * recover sleeper positions from the mesh itself, compare the separately built parts with the
 * whole, and confirm that a track without positive width is empty.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/path/BezierPath.h"
#include "engine/path/PathFixtures.h"
#include "engine/path/TrackMeshBuilder.h"

using namespace engine;

namespace {

// Farthest any vertex lies from the path (sampled every 2 cm).
float FarthestFromPath(const BezierPath& path, const TrackMesh& mesh) {
    std::vector<Vec3> samples;
    // Running one step past the length makes sure the end itself is sampled, since distances
    // beyond it clamp to the last point.
    for (float d = 0.0f; d <= path.Length() + 0.02f; d += 0.02f)
        samples.push_back(path.PointAtDistance(d));
    float farthest = 0.0f;
    // The result is the largest of the nearest distances, so a single stray vertex is enough to
    // raise it. A mesh without vertices gives 0.
    for (const Vec3& p : mesh.positions) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vec3& s : samples)
            nearest = std::min(nearest, glm::length(s - p));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

// Indices in range, unit normals, and every triangle facing its vertices' normal.
void ExpectWellFormed(const TrackMesh& mesh) {
    // A failed ASSERT leaves only this function; the calling test carries on with its own checks.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_GT(mesh.triangleCount(), 0u);
    for (std::uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.vertexCount());
    for (const Vec3& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        const Vec3& b = mesh.positions[mesh.indices[t + 1]];
        const Vec3& c = mesh.positions[mesh.indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, so this
        // tests winding and normals together.
        const Vec3 face = glm::cross(b - a, c - a);
        // Zero area has to be ruled out first, because normalising a zero vector below would give
        // NaN.
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        ASSERT_GT(glm::dot(glm::normalize(face), mesh.normals[mesh.indices[t]]), 0.9f)
            << "triangle " << t / 3 << " faces away from its normal";
    }
}

// Some vertex near the top of the rail on `side` (+1 right, -1 left) where the path is at d.
bool RailReaches(const BezierPath& path, const TrackMesh& mesh, float width, float d, float side) {
    const Quat q = path.RotationAtDistance(d);
    // The rails sit half a width to each side. At width 1.2 that is 0.6 from the path with a
    // search radius of 0.3, so the opposite rail, 1.2 away, cannot satisfy the check.
    const Vec3 railAxis = path.PointAtDistance(d) + Rotate(q, Vec3(side * 0.5f * width, 0, 0));
    for (const Vec3& p : mesh.positions)
        if (glm::length(p - railAxis) < 0.25f * width) return true;
    return false;
}

}  // namespace

TEST(TrackMesh, LiesAlongThePathAndCoversItEndToEnd) {
    struct Case {
        const char* name;
        BezierPath path;
    };
    const Case cases[] = {
        {"straight", BezierPath::FromWaypoints({Vec3(0), Vec3(0, 0, 10)})},
        {"lead and quarter circle", pathtest::LeadAndQuarter(6.0f, 2.0f)},
        {"rising curve", BezierPath::FromWaypoints({Vec3(0), Vec3(3, 1, 4), Vec3(5, 3, 10)})},
    };
    const float width = 1.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackMesh mesh = c.path.BuildTrackMesh(width, 0.8f);
        ExpectWellFormed(mesh);
        // Nothing strays: the widest part, a sleeper, reaches under a width from the path.
        EXPECT_LT(FarthestFromPath(c.path, mesh), 0.8f * width);
        // The start and end are included because a mesh that stops short would still pass the
        // distance check above.
        for (float d : {0.0f, 0.5f * c.path.Length(), c.path.Length()}) {
            SCOPED_TRACE(d);
            EXPECT_TRUE(RailReaches(c.path, mesh, width, d, -1.0f));
            EXPECT_TRUE(RailReaches(c.path, mesh, width, d, 1.0f));
        }
    }
}

TEST(TrackMesh, SleepersFollowTheSpacing) {
    const BezierPath path = BezierPath::FromWaypoints({Vec3(0), Vec3(0, 0, 10)});
    struct Case {
        float spacing;
        std::vector<float> centres;
    };
    // As many whole gaps as fit are used and the remainder is split between both ends. Spacing 3
    // on a length of 10 fits three gaps, 9 units, which leaves 0.5 before the first sleeper and
    // after the last.
    const Case cases[] = {
        {2.0f, {0, 2, 4, 6, 8, 10}},
        {3.0f, {0.5f, 3.5f, 6.5f, 9.5f}},  // centred on the length
        {0.0f, {}},                        // rails only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        const TrackMesh mesh = path.BuildTrackMesh(1.0f, c.spacing);
        // Sleeper undersides are the only faces on the ground looking down.
        std::vector<float> zs;
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i)
            if (mesh.normals[i].y < -0.99f && std::abs(mesh.positions[i].y) < 1e-5f)
                zs.push_back(mesh.positions[i].z);
        // The path runs along +Z from the origin, so z equals distance. Sorting groups the four
        // corners of each sleeper, provided neighbouring sleepers do not overlap in z.
        std::sort(zs.begin(), zs.end());
        std::vector<float> centres;
        // Each underside has two corners at its front and two at its back.
        for (std::size_t i = 0; i + 3 < zs.size(); i += 4)
            centres.push_back(0.5f * (zs[i] + zs[i + 3]));
        // This must stop the test on a mismatch, because the loop below indexes both lists with
        // one counter.
        ASSERT_EQ(centres.size(), c.centres.size());
        for (std::size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR(centres[i], c.centres[i], 1e-3f);
    }
}

TEST(TrackMesh, RailsAndSleepersAloneMakeUpTheWholeTrack) {
    const BezierPath path = BezierPath::FromWaypoints({Vec3(0), Vec3(4, 0, 10)});
    // One builder serves all three calls, so each must return its own complete mesh and carry
    // nothing over from the call before.
    TrackMeshBuilder builder(path, 1.0f, 2.0f);
    const TrackMesh whole = builder.Build();
    const TrackMesh rails = builder.BuildRails();
    const TrackMesh sleepers = builder.BuildSleepers();
    ASSERT_GT(rails.triangleCount(), 0u);
    ASSERT_GT(sleepers.triangleCount(), 0u);
    EXPECT_EQ(rails.triangleCount() + sleepers.triangleCount(), whole.triangleCount());
    // The whole track is the rails, then the sleepers.
    for (std::size_t i = 0; i < rails.vertexCount(); ++i)
        EXPECT_EQ(rails.positions[i], whole.positions[i]);
    for (std::size_t i = 0; i < sleepers.vertexCount(); ++i)
        EXPECT_EQ(sleepers.positions[i], whole.positions[rails.vertexCount() + i]);
    // Built alone, the sleepers must number their vertices from 0, not from where the rails end in
    // the whole mesh.
    for (std::uint32_t index : sleepers.indices)
        EXPECT_LT(index, sleepers.vertexCount());
}

TEST(TrackMesh, NothingToBuildWithoutWidth) {
    const BezierPath path = BezierPath::FromWaypoints({Vec3(0), Vec3(0, 0, 10)});
    EXPECT_TRUE(path.BuildTrackMesh(0.0f, 1.0f).positions.empty());
    EXPECT_TRUE(path.BuildTrackMesh(-1.0f, 1.0f).indices.empty());
}
