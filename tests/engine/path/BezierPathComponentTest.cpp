/*
 * Checks that a path component answers in world space through its parent's transform, and that
 * later edits to the transform or the anchors show up in the next query without a rebuild call.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/path/BezierPathComponent.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using namespace engine;

TEST(BezierPathComponent, AnswersInWorldSpaceAndFollowsChanges) {
    Scene scene;
    GameObject& parent = scene.CreateObject("Line");
    parent.transform().SetLocalPosition(Vec3(10, 0, 0));
    parent.transform().SetLocalScale(Vec3(2.0f));
    GameObject& track = scene.CreateObject("Track", &parent);
    track.transform().SetLocalEulerAngles(Vec3(0, 90, 0));  // local +Z is world +X
    auto& path = track.AddComponent<BezierPathComponent>();
    path.SetWaypoints({Vec3(0), Vec3(0, 0, 5)});

    // The local length of 5 is doubled by the parent's scale of 2.
    EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
    ExpectNear(path.PointAtDistance(0.0f), Vec3(10, 0, 0), 1e-3f);
    ExpectNear(path.PointAtDistance(4.0f), Vec3(14, 0, 0), 1e-3f);
    ExpectNear(Rotate(path.RotationAtDistance(4.0f), Vec3(0, 0, 1)), Vec3(1, 0, 0), 1e-3f);
    // The track mesh stays in the object's own space, to be drawn with its transform.
    for (const Vec3& p : path.BuildTrackMesh(1.0f, 1.0f).positions)
        ASSERT_LT(std::abs(p.x), 1.0f);

    parent.transform().SetLocalPosition(Vec3(0, 0, 0));
    ExpectNear(path.PointAtDistance(4.0f), Vec3(4, 0, 0), 1e-3f);

    // Anchors are edited directly here, not through SetWaypoints. Local z = 8 becomes 16 in world
    // units, and distance 100 clamps to that end.
    path.anchors.push_back({Vec3(0, 0, 8), Vec3(0, 0, -1), Vec3(0)});
    EXPECT_NEAR(path.Length(), 16.0f, 1e-3f);
    ExpectNear(path.PointAtDistance(100.0f), Vec3(16, 0, 0), 1e-3f);
}
