/*
 * Checks the rotation helpers and the Transform hierarchy built on them. The Math tests compare
 * EulerToQuat with known turns and, bit for bit, with the full product of three axis turns. The
 * Transform tests change local or world values and then read world values back through the parent
 * chain, comparing them with hand-worked numbers or with a fresh calculation. The last ones also
 * follow worldVersion, which has to move when a world value changes and stay put when a setter
 * repeats what is held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using namespace engine;

TEST(Transform, WorldValuesUnderRotatedAndScaledParents) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});  // +Z turns toward +X
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = scene.CreateObject("child", &parent);
    child.transform().SetLocalPosition({0, 1, 1});

    // The child's (0, 1, 1) is scaled by 2 to (0, 2, 2), turned so that +Z becomes +X, giving (2,
    // 2, 0), then moved by (10, 0, 0) to (12, 2, 0).
    ExpectNear(child.transform().position(), {12, 2, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});

    child.transform().SetPosition({10, 0, -4});
    // The world offset from the parent is (0, 0, -4). Undoing the turn gives (4, 0, 0), and
    // undoing the scale of 2 gives (2, 0, 0).
    ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPlacement) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({5, 0, 5});
    parent.transform().SetLocalEulerAngles({0, 45, 0});
    GameObject& a = scene.CreateObject("a");
    a.transform().SetLocalPosition({1, 2, 3});
    GameObject& b = scene.CreateObject("b");
    b.transform().SetLocalPosition({1, 2, 3});

    // With true, the local values are reworked so that the world position stays; with false, as
    // for b below, the local values stay and the world position follows the new parent.
    a.SetParent(&parent, true);
    ExpectNear(a.transform().position(), {1, 2, 3});
    b.SetParent(&parent, false);
    ExpectNear(b.transform().localPosition(), {1, 2, 3});
    // Both a and b have left the root list, so only the parent remains in it.
    EXPECT_EQ(scene.roots().size(), 1u);
    a.SetParent(nullptr, true);
    ExpectNear(a.transform().position(), {1, 2, 3});
    // An object detached from its parent goes to the end of the root list, not back to its earlier
    // place.
    EXPECT_EQ(scene.roots().back(), &a);
}

TEST(Math, EulerAnglesRoundTripInZxyOrder) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 1, 179}, {45, 270, 0}, {0, 0, 90}};
    for (const Vec3& e : cases) {
        const Quat q = EulerToQuat(e);
        const Quat back = EulerToQuat(QuatToEuler(q));
        // Compares rotations and not angles, since different Euler triples can describe the same
        // turn. A quaternion and its negation are also the same rotation, hence the absolute value
        // of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // z first, then x, then y: roll a forward vector, pitch it, then yaw it.
    ExpectNear(Rotate(EulerToQuat({90, 0, 0}), {0, 0, 1}), {0, -1, 0});
    ExpectNear(Rotate(EulerToQuat({0, 90, 0}), {0, 0, 1}), {1, 0, 0});
    // The pitch carries +Z to (0, -1, 0), which lies on the yaw axis, so the yaw changes nothing.
    // Yawing first would give (1, 0, 0) instead.
    ExpectNear(Rotate(EulerToQuat({90, 90, 0}), {0, 0, 1}), {0, -1, 0});
    // The roll takes +X to +Y, which the yaw then leaves alone.
    ExpectNear(Rotate(EulerToQuat({0, 90, 90}), {1, 0, 0}), {0, 1, 0});
}

// Turns about fewer than three axes take a shorter way; they must come out as the full
// product of the three axis turns would, to the bit (signs of zero included).
TEST(Math, EulerAnglesWithZerosGiveTheFullProductsBits) {
    // The value 1e-44f is not zero, but multiplied by kDeg2Rad it rounds to zero in single
    // precision, so a test for zero degrees and one for zero radians would disagree on it.
    const Vec3 cases[] = {{0, 0, 0},      {-0.0f, 0, -0.0f}, {30, 0, 0},     {0, -75, 0},
                          {0, 0, 180},    {-0.0f, 90, 0},    {12, 0, -0.0f}, {0, 200, -45},
                          {1e-44f, 0, 0}, {33, 44, 55}};
    for (const Vec3& e : cases) {
        const Quat qx = glm::angleAxis(e.x * kDeg2Rad, Vec3(1, 0, 0));
        const Quat qy = glm::angleAxis(e.y * kDeg2Rad, Vec3(0, 1, 0));
        const Quat qz = glm::angleAxis(e.z * kDeg2Rad, Vec3(0, 0, 1));
        const Quat full = glm::normalize(qy * qx * qz);
        const Quat q = EulerToQuat(e);
        // Compares bytes because == would accept 0.0f in place of -0.0f.
        EXPECT_EQ(std::memcmp(&q, &full, sizeof q), 0) << e.x << "," << e.y << "," << e.z;
    }
}

// Turns about one or two axes, zeros of either sign on the others, at angles of every size.
TEST(Math, TurnsAboutOneOrTwoAxesGiveTheFullProductsBits) {
    std::vector<float> angles = {1e-44f, -1e-44f,  1e-30f,    1e-20f, 1e-7f,   90.0f,
                                 -90.0f, 180.0f,   360.0f,    720.0f, -540.0f, 1e30f,
                                 -3e38f, INFINITY, -INFINITY, NAN};
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned arithmetic wraps, so this simple generator yields the same angles on every run
        // and a failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Dividing by 16777216 gives a value from 0 up to
        // but not including 1, which is then spread over -720 to 720 degrees.
        angles.push_back((static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 1440.0f);
    }
    auto full = [](const Vec3& e) {
        const Quat qx = glm::angleAxis(e.x * kDeg2Rad, Vec3(1, 0, 0));
        const Quat qy = glm::angleAxis(e.y * kDeg2Rad, Vec3(0, 1, 0));
        const Quat qz = glm::angleAxis(e.z * kDeg2Rad, Vec3(0, 0, 1));
        return glm::normalize(qy * qx * qz);
    };
    // Which axes turn: each alone, each pair, all three.
    for (const int turning : {1, 2, 4, 3, 5, 6, 7})
        for (const float zero : {0.0f, -0.0f})
            for (std::size_t i = 0; i < angles.size(); ++i) {
                Vec3 e(zero);
                // Bit 0 of turning stands for x, bit 1 for y and bit 2 for z, so 5 turns x and z
                // while y keeps the signed zero. The offset of 977 per axis pairs different
                // angles: at i = 0, x takes entry 0 and z entry 1954.
                for (int axis = 0; axis < 3; ++axis)
                    if (turning & (1 << axis)) e[axis] = angles[(i + 977 * axis) % angles.size()];
                const Quat want = full(e);
                const Quat got = EulerToQuat(e);
                // Infinite and NaN angles give NaN components, which == would never call equal;
                // comparing bytes still works for them. An assertion that stops at the first
                // failure avoids thousands of repeated messages.
                ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << e.x << "," << e.y << "," << e.z << (std::signbit(e.x) ? " -x" : "")
                    << (std::signbit(e.y) ? " -y" : "") << (std::signbit(e.z) ? " -z" : "");
            }
}

TEST(Math, LookRotationAndDeltaAngle) {
    ExpectNear(Rotate(LookRotation({1, 0, 0}), {0, 0, 1}), {1, 0, 0});
    // Looking backwards must be a turn about the vertical axis, so up stays up.
    ExpectNear(Rotate(LookRotation({0, 0, -1}), {0, 1, 0}), {0, 1, 0});
    // The result is the signed shorter way from the first angle to the second: 350 to 10 crosses
    // the wrap and is +20, the reverse is -20. An exact half turn comes out as +180.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
}

TEST(Transform, WritingBackARotationReadFromATransformRestoresItExactly) {
    Scene scene;
    Transform& t = scene.CreateObject("o").transform();
    // A third of unit quaternions move in the last bit when normalised a second time.
    for (int i = 0; i < 50; ++i) {
        t.SetLocalEulerAngles({7.0f * i, 13.0f * i, 29.0f * i});
        const Quat q = t.localRotation();
        t.SetLocalRotation(q);
        EXPECT_EQ(t.localRotation(), q) << i;
    }
    // This quaternion has length 2, so it can't be stored as it stands; dividing by its length
    // gives the identity.
    t.SetLocalRotation(Quat(2, 0, 0, 0));
    EXPECT_EQ(t.localRotation(), IdentityQuat()) << "other rotations are still normalised";
}

namespace {
// World values worked out from scratch along the parent chain, as an uncached transform would.
struct Fresh {
    Mat4 matrix;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
// Recurses up to the root, whose world values are its local ones, then combines them on the way
// down. The test compares with exact equality, so these operations and their order must match the
// Transform's own to the last bit.
Fresh FreshWorld(const GameObject& o) {
    const Transform& t = o.transform();
    if (!o.parent()) return {t.localMatrix(), t.localPosition(), t.localRotation(), t.localScale()};
    const Fresh p = FreshWorld(*o.parent());
    return {p.matrix * t.localMatrix(), Vec3(p.matrix * Vec4(t.localPosition(), 1.0f)),
            glm::normalize(p.rotation * t.localRotation()), p.scale * t.localScale()};
}
}  // namespace

TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& mid = scene.CreateObject("mid", &root);
    GameObject& leaf = scene.CreateObject("leaf", &mid);
    GameObject& other = scene.CreateObject("other");
    other.transform().SetLocalPosition({-3, 0, 7});
    other.transform().SetLocalEulerAngles({0, -30, 0});
    leaf.transform().SetLocalPosition({0, 1, 2});

    // The changes run in list order on one shared scene, each starting from what the previous one
    // left. Reordering them alters their meaning: "other moves" is only a change outside the chain
    // because mid has already gone back under root.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves",
         [&] {
             root.transform().SetLocalPosition({4, 0, -1});
         }},
        {"root turns",
         [&] {
             root.transform().SetLocalEulerAngles({0, 60, 0});
         }},
        {"mid grows",
         [&] {
             mid.transform().SetLocalScale({2, 1, 3});
         }},
        {"mid placed in world",
         [&] {
             mid.transform().SetPosition({1, 1, 1});
         }},
        {"mid turned in world",
         [&] {
             mid.transform().SetEulerAngles({10, 20, 30});
         }},
        {"mid under other", [&] { mid.SetParent(&other, true); }},
        {"mid under root, local kept", [&] { mid.SetParent(&root, false); }},
        {"other moves (no longer above)",
         [&] {
             other.transform().SetLocalPosition({9, 9, 9});
         }},
        {"mid to the roots", [&] { mid.SetParent(nullptr, false); }},
        {"leaf itself moves",
         [&] {
             leaf.transform().SetLocalPosition({5, 0, 0});
         }},
    };
    for (const auto& [name, change] : changes) {
        // Read first, so that the change has kept values to make stale.
        (void)leaf.transform().position();
        (void)leaf.transform().rotation();
        (void)leaf.transform().lossyScale();
        (void)leaf.transform().localToWorld();
        // Taken after the reads and before the change, so a difference can only come from the
        // change itself.
        const std::uint32_t before = leaf.transform().worldVersion();
        change();
        const Fresh fresh = FreshWorld(leaf);
        const Transform& t = leaf.transform();
        EXPECT_EQ(t.localToWorld(), fresh.matrix) << name;
        EXPECT_EQ(t.position(), fresh.position) << name;
        EXPECT_EQ(t.rotation(), fresh.rotation) << name;
        EXPECT_EQ(t.lossyScale(), fresh.scale) << name;
        // Moving an object that is no longer an ancestor leaves the leaf's world values alone, so
        // no new version is demanded there. The case is picked by the words "no longer" in its
        // name, which must therefore stay in that name and out of the others.
        if (std::string(name).find("no longer") == std::string::npos) {
            EXPECT_NE(t.worldVersion(), before) << name;
        }
    }
}

TEST(Transform, SettingWhatItHoldsKeepsTheVersionAndAnyOtherBitsMoveIt) {
    struct Case {
        const char* name;
        std::function<void(Transform&)> set;
        // Whether the setter must change worldVersion, both on the object itself and on its child.
        bool moves;
    };
    const Case cases[] = {
        {"local position",
         [](Transform& t) {
             t.SetLocalPosition({1, 0, 3});
         },
         false},
        {"local rotation", [](Transform& t) { t.SetLocalRotation(t.localRotation()); }, false},
        {"local euler",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 90, 0});
         },
         false},
        {"local scale",
         [](Transform& t) {
             t.SetLocalScale({2, 2, 2});
         },
         false},
        {"world position",
         [](Transform& t) {
             // The parent stands at (5, 0, 0) and the object at local (1, 0, 3), so this is the
             // world position it already has. Converting it back must give the same local bits.
             t.SetPosition({6, 0, 3});
         },
         false},
        {"local position moved",
         [](Transform& t) {
             t.SetLocalPosition({1, 0, 4});
         },
         true},
        {"sign of a zero",
         [](Transform& t) {
             // The two zeros are equal under ==, so only a comparison of bits notices this change.
             t.SetLocalPosition({1, -0.0f, 3});
         },
         true},
        {"world position moved",
         [](Transform& t) {
             t.SetPosition({6, 1, 3});
         },
         true},
        {"scaled",
         [](Transform& t) {
             t.SetLocalScale({2, 2, 3});
         },
         true},
        {"turned",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 91, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new scene with the same values, so no case sees the effect of
        // an earlier one.
        Scene scene;
        GameObject& parent = scene.CreateObject("parent");
        parent.transform().SetLocalPosition({5, 0, 0});
        GameObject& object = scene.CreateObject("object", &parent);
        GameObject& child = scene.CreateObject("child", &object);
        Transform& t = object.transform();
        t.SetLocalPosition({1, 0, 3});
        t.SetLocalEulerAngles({0, 90, 0});
        t.SetLocalScale({2, 2, 2});
        // Read, so that a change has kept values to make stale.
        (void)child.transform().localToWorld();
        const std::uint32_t own = t.worldVersion();
        const std::uint32_t below = child.transform().worldVersion();
        c.set(t);
        // Fails both ways: when a version moves without need and when it stays though something
        // changed. The child is checked too, since its world values depend on the object's.
        EXPECT_EQ(t.worldVersion() != own, c.moves);
        EXPECT_EQ(child.transform().worldVersion() != below, c.moves);
    }
}
