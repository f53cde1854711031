/*
 * Checks the distance queries of a Bezier path against shapes whose answers can be worked out by
 * hand: straight lines, a slope and a near-circular arc. Each test builds a path from anchors or
 * waypoints, asks for points and orientations at given distances, and compares them within a
 * tolerance. Distances are arc length in the path's own units, so equal steps must give equal
 * travel whatever the handles are. Further tests cover clamping, smooth joints, paths without
 * length and transformation by a matrix.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/path/BezierPath.h"
#include "engine/path/PathFixtures.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using namespace engine;
using pathtest::kPi;

namespace {

// Local +Z is the direction of travel in a path rotation, and local +Y is its up side.
Vec3 Forward(const Quat& q) {
    return Rotate(q, Vec3(0, 0, 1));
}
Vec3 Up(const Quat& q) {
    return Rotate(q, Vec3(0, 1, 0));
}

}  // namespace

TEST(BezierPath, StraightPathIsParameterisedByDistance) {
    struct Case {
        const char* name;
        BezierPath path;
        Vec3 start;
        Vec3 direction;
        float length;
    };
    // Zero handles make the curve crawl at both ends; the arc-length table must hide that, and
    // the tangent must still be found where the derivative vanishes.
    const Case cases[] = {
        {"zero handles",
         BezierPath({{Vec3(0), Vec3(0), Vec3(0)}, {Vec3(-6, 0, 8), Vec3(0), Vec3(0)}}), Vec3(0),
         Vec3(-0.6f, 0, 0.8f), 10.0f},
        {"uneven waypoints",
         BezierPath::FromWaypoints({Vec3(1, 0, 1), Vec3(1.6f, 0, 1.8f), Vec3(7, 0, 9)}),
         Vec3(1, 0, 1), Vec3(0.6f, 0, 0.8f), 10.0f},
    };
    // Both paths are 6-8-10 triangles seen from above, hence the length of 10. The second has its
    // middle waypoint 1 unit from the start, leaving spans of 1 and 9, so equal curve parameters
    // would not mean equal distances.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.path.Length(), c.length, 1e-4f);
        for (float d : {0.0f, 0.3f, 2.5f, 5.0f, 9.9f, 10.0f}) {
            SCOPED_TRACE(d);
            // For the first case d = 2.5 must give (-1.5, 0, 2).
            ExpectNear(c.path.PointAtDistance(d), c.start + c.direction * d, 1e-3f);
            const Quat q = c.path.RotationAtDistance(d);
            ExpectNear(Forward(q), c.direction, 1e-4f);
            ExpectNear(Up(q), Vec3(0, 1, 0), 1e-4f);
        }
    }
}

TEST(BezierPath, QuarterCircleAfterAStraightLead) {
    const float r = 5.0f;
    const float lead = 4.0f;
    const BezierPath path = pathtest::LeadAndQuarter(r, lead);
    const float arc = 0.5f * kPi * r;
    // The cubic is within 0.03 % of the circle's radius.
    EXPECT_NEAR(path.Length(), lead + arc, 2e-3f);

    // The lead starts at z = -4, so 1.5 along it is z = -2.5.
    ExpectNear(path.PointAtDistance(1.5f), Vec3(r, 0, -2.5f), 1e-3f);
    ExpectNear(Forward(path.RotationAtDistance(1.5f)), Vec3(0, 0, 1), 1e-4f);
    // Along the arc the angle swept equals distance / radius.
    for (float f : {0.1f, 0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(f);
        // With f = 0.5 the angle is 45 degrees and d is 4 + 3.927, halfway round the arc.
        const float angle = f * 0.5f * kPi;
        const float d = lead + f * arc;
        const Vec3 p = path.PointAtDistance(d);
        EXPECT_NEAR(std::atan2(p.z, p.x), angle, 2e-3f);
        EXPECT_NEAR(glm::length(p), r, 2e-3f);
        const Quat q = path.RotationAtDistance(d);
        // The tangent of (cos, sin) is (-sin, cos), here in x and z.
        ExpectNear(Forward(q), Vec3(-std::sin(angle), 0, std::cos(angle)), 2e-3f);
        ExpectNear(Up(q), Vec3(0, 1, 0), 1e-4f);
    }
    ExpectNear(Forward(path.RotationAtDistance(path.Length())), Vec3(-1, 0, 0), 1e-4f);
}

TEST(BezierPath, DistancesOutsideThePathAreClamped) {
    const BezierPath path = pathtest::LeadAndQuarter(2.0f, 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so it needs a defined outcome of its own; the path must
    // treat it like a distance before the start.
    for (float d : {-0.001f, -50.0f, -inf, nan}) {
        SCOPED_TRACE(d);
        ExpectNear(path.PointAtDistance(d), Vec3(2, 0, -1), 1e-5f);
        ExpectNear(Forward(path.RotationAtDistance(d)), Vec3(0, 0, 1), 1e-5f);
    }
    for (float d : {path.Length() + 0.001f, 1e6f, inf}) {
        SCOPED_TRACE(d);
        ExpectNear(path.PointAtDistance(d), Vec3(0, 0, 2), 1e-5f);
        ExpectNear(Forward(path.RotationAtDistance(d)), Vec3(-1, 0, 0), 1e-5f);
    }
}

TEST(BezierPath, RotationOnASlopeKeepsUpNearestWorldUp) {
    const BezierPath path = BezierPath::FromWaypoints({Vec3(0), Vec3(0, 3, 4)});
    const Quat q = path.RotationAtDistance(2.0f);
    ExpectNear(Forward(q), Vec3(0, 0.6f, 0.8f), 1e-5f);
    // Up is world up with its part along the tangent removed: (0, 1, 0) - 0.6 * (0, 0.6, 0.8) =
    // (0, 0.64, -0.48), which normalises to (0, 0.8, -0.6).
    ExpectNear(Up(q), Vec3(0, 0.8f, -0.6f), 1e-5f);
    // The sideways axis stays level, so the slope adds pitch but no roll.
    ExpectNear(Rotate(q, Vec3(1, 0, 0)), Vec3(1, 0, 0), 1e-5f);
}

TEST(BezierPath, WaypointPathPassesThroughEveryWaypointSmoothly) {
    const std::vector<Vec3> waypoints = {Vec3(0), Vec3(4, 0, 3), Vec3(4, 1, 8), Vec3(-2, 0, 10)};
    const BezierPath path = BezierPath::FromWaypoints(waypoints);
    ASSERT_EQ(path.segmentCount(), 3);
    for (const Vec3& w : waypoints) {
        float nearest = std::numeric_limits<float>::max();
        // Samples 2 mm apart put an inner waypoint within about 1 mm of one of them, which the 1.5
        // mm limit allows for.
        for (float d = 0.0f; d <= path.Length(); d += 0.002f)
            nearest = std::min(nearest, glm::length(path.PointAtDistance(d) - w));
        EXPECT_LT(nearest, 1.5e-3f);
    }
    // No kink anywhere: neighbouring tangents a short step apart stay close.
    for (float d = 0.0f; d + 0.01f <= path.Length(); d += 0.01f)
        ASSERT_GT(glm::dot(path.TangentAtDistance(d), path.TangentAtDistance(d + 0.01f)), 0.99f)
            << "at " << d;
}

TEST(BezierPath, DegeneratePaths) {
    const BezierPath empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.PointAtDistance(3.0f), Vec3(0));

    // A lone anchor has a position but no segment, so any distance returns that position and there
    // is nothing to build a mesh along.
    const BezierPath single({{Vec3(1, 2, 3), Vec3(0), Vec3(0)}});
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.PointAtDistance(5.0f), Vec3(1, 2, 3));
    EXPECT_TRUE(single.BuildTrackMesh(1.0f, 0.5f).positions.empty());

    // Two anchors in one place: no length, no NaN.
    const BezierPath point({{Vec3(1, 0, 0), Vec3(0), Vec3(0)}, {Vec3(1, 0, 0), Vec3(0), Vec3(0)}});
    EXPECT_EQ(point.Length(), 0.0f);
    EXPECT_EQ(point.PointAtDistance(1.0f), Vec3(1, 0, 0));
    // There is no tangent to follow here, and normalising a zero vector would spread NaN into the
    // quaternion.
    const Quat q = point.RotationAtDistance(0.5f);
    EXPECT_FALSE(std::isnan(q.w));
}

TEST(BezierPath, TransformedFollowsTheMatrix) {
    const BezierPath local = pathtest::LeadAndQuarter(1.0f, 2.0f);
    // The scale is uniform on purpose: it stretches all parts of the path alike, so the same
    // fraction of the length names the same point before and after. An uneven scale would break
    // that match.
    const Mat4 m = Compose(Vec3(3, 1, 0), EulerToQuat(Vec3(0, 90, 0)), Vec3(2.0f));
    const BezierPath world = local.Transformed(m);
    EXPECT_NEAR(world.Length(), 2.0f * local.Length(), 1e-3f);
    for (float f : {0.0f, 0.3f, 0.7f, 1.0f}) {
        const Vec3 expected = Vec3(m * Vec4(local.PointAtDistance(f * local.Length()), 1.0f));
        ExpectNear(world.PointAtDistance(f * world.Length()), expected, 2e-3f);
    }
}
