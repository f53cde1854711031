/*
 * Checks the overlap test between spheres, boxes and capsules in two ways. Hand-made cases build
 * colliders through small builder functions, run one step and read from the log whether a contact
 * was reported, so they also cover how a transform shapes a collider. Random cases skip the scene
 * and call Overlaps on bare shapes, comparing the answer with points sampled from one shape and
 * measured against the other. The builders can be nested, which is how a shape ends up under a
 * scaled or turned parent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

using Build = std::function<void(PhysicsTestScene&, GameObject&)>;

Build SphereOf(float radius, Vec3 center = Vec3(0.0f)) {
    // The settings are captured by value because the builder runs later, after this function has
    // returned.
    return [=](PhysicsTestScene&, GameObject& o) {
        auto& c = o.AddComponent<SphereCollider>();
        c.radius = radius;
        c.center = center;
    };
}

Build BoxOf(Vec3 size, Vec3 euler = Vec3(0.0f)) {
    return [=](PhysicsTestScene&, GameObject& o) {
        o.AddComponent<BoxCollider>().size = size;
        // The turn goes on the object's transform rather than on the collider, so the case fails
        // if the collider ignores its rotation.
        o.transform().SetLocalEulerAngles(euler);
    };
}

Build CapsuleOf(float radius, float height, int direction, Vec3 euler = Vec3(0.0f)) {
    return [=](PhysicsTestScene&, GameObject& o) {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        // The direction picks the long axis: 0 is X, 1 is Y and 2 is Z.
        c.direction = direction;
        o.transform().SetLocalEulerAngles(euler);
    };
}

// The shape built on a child of a parent with the given scale and rotation.
Build UnderParent(Vec3 scale, Vec3 euler, Build build) {
    return [=](PhysicsTestScene& t, GameObject& o) {
        // The parent takes over the place the object was given, so that scale and rotation act
        // around that point.
        GameObject& parent = t.Object(o.name() + " parent", o.transform().localPosition());
        parent.transform().SetLocalScale(scale);
        parent.transform().SetLocalEulerAngles(euler);
        // The parent already stands at the wanted place, so a leftover offset would count twice:
        // an object meant for x = 2 would end up at 4.
        o.transform().SetLocalPosition(Vec3(0.0f));
        // The child has to take on the parent's scale and rotation here instead of keeping its
        // world pose, or the case would test the plain shape.
        o.SetParent(&parent, false);
        build(t, o);
    };
}

Build UnderScaledParent(Vec3 scale, Build build) {
    return UnderParent(scale, Vec3(0.0f), build);
}

// Two boxes on edge, one turned about X and one about Z, their edges crossing at right angles:
// only the cross product of the edges can part them. The pair is turned as a whole so that
// their bounds overlap.
const Vec3 kTilt(30, 0, 30);
// A cube of side 2 standing on edge reaches the square root of 2, about 1.414, along Y. Two of
// them therefore meet at a distance of about 2.83, which lies between the 2.7 and 2.9 used in the
// cases.
Build TiltedBox(Vec3 euler) {
    return UnderParent(Vec3(1.0f), kTilt, BoxOf(Vec3(2.0f), euler));
}
// Turns an offset given in the pair's own frame into world space, so the distance between the
// boxes stays along their common Y axis after the tilt.
Vec3 Tilted(Vec3 p) {
    return Rotate(EulerToQuat(kTilt), p);
}

}  // namespace

// Each case puts shape `a` (a trigger) at `where` and shape `b` at the origin; the numbers are
// chosen so that ignoring rotation, scale, offset or the exact shape gives the other answer.
TEST(ShapeOverlap, CollidersTakeTheirWorldShapeFromTheTransform) {
    struct Case {
        const char* name;
        Build a;
        Vec3 where;
        Build b;
        bool overlap;
    };
    // Most distances sit close to the limit. The corner case leaves 0.424 from the sphere's centre
    // to the box corner against a radius of 0.4. The scaled sphere reaches 0.5 * 3 + 0.6 = 2.1
    // over a distance of 2, but only 1.1 if the Y scale were missed. The two turned boxes are 2.12
    // apart along the diagonal while their faces reach 1 each. The capsule beside a box edge is
    // 0.354 away for side 2 and 0.495 for side 1.8, against a radius of 0.4.
    const std::vector<Case> cases = {
        {"spheres touching", SphereOf(1.0f), Vec3(1.5f, 0, 0), SphereOf(0.5f), true},
        {"spheres just apart", SphereOf(1.0f), Vec3(1.51f, 0, 0), SphereOf(0.5f), false},
        {"sphere centre offset", SphereOf(0.5f, Vec3(-1, 0, 0)), Vec3(2, 0, 0), SphereOf(0.6f),
         true},
        {"sphere scale takes the largest axis", UnderScaledParent(Vec3(1, 3, 1), SphereOf(0.5f)),
         Vec3(2, 0, 0), SphereOf(0.6f), true},
        {"sphere near a box corner", SphereOf(0.4f), Vec3(1.3f, 0, 1.3f), BoxOf(Vec3(2.0f)), false},
        {"box turned 45 degrees reaches with its corner", SphereOf(0.2f), Vec3(1.3f, 0, 0),
         BoxOf(Vec3(2.0f), Vec3(0, 45, 0)), true},
        {"box turned 45 degrees pulls its face back", SphereOf(0.2f), Vec3(1.3f, 0, 1.3f),
         BoxOf(Vec3(2.0f), Vec3(0, 45, 0)), false},
        {"box stretched by its parent", SphereOf(0.5f), Vec3(2.3f, 0, 0),
         UnderScaledParent(Vec3(4, 1, 1), BoxOf(Vec3(1.0f))), true},
        {"boxes whose bounds overlap but are apart", BoxOf(Vec3(2.0f), Vec3(0, 45, 0)),
         Vec3(1.5f, 0, 1.5f), BoxOf(Vec3(2.0f), Vec3(0, 45, 0)), false},
        {"turned box corner into a box face", BoxOf(Vec3(2.0f), Vec3(0, 45, 0)), Vec3(2.3f, 0, 0),
         BoxOf(Vec3(2.0f)), true},
        {"crossed boxes meeting edge to edge", TiltedBox(Vec3(45, 0, 0)), Tilted(Vec3(0, 2.7f, 0)),
         TiltedBox(Vec3(0, 0, 45)), true},
        {"crossed boxes just apart edge to edge", TiltedBox(Vec3(45, 0, 0)),
         Tilted(Vec3(0, 2.9f, 0)), TiltedBox(Vec3(0, 0, 45)), false},
        {"capsule along Y reaches up", SphereOf(0.5f), Vec3(0, 1.9f, 0), CapsuleOf(0.5f, 3.0f, 1),
         true},
        {"capsule along X is short upwards", SphereOf(0.5f), Vec3(0, 1.9f, 0),
         CapsuleOf(0.5f, 3.0f, 0), false},
        {"capsule along X reaches sideways", SphereOf(0.5f), Vec3(1.9f, 0, 0),
         CapsuleOf(0.5f, 3.0f, 0), true},
        {"capsule lying across a box edge", CapsuleOf(0.4f, 10.0f, 0), Vec3(2.3f, 1.25f, 1.25f),
         BoxOf(Vec3(2.0f)), true},
        {"capsule passing a box edge", CapsuleOf(0.4f, 10.0f, 0), Vec3(2.3f, 1.25f, 1.25f),
         BoxOf(Vec3(1.8f)), false},
        {"capsule tip into a box face", CapsuleOf(0.5f, 4.0f, 1), Vec3(0, 2.9f, 0),
         BoxOf(Vec3(2.0f)), true},
        {"capsule tilted away from a box", CapsuleOf(0.5f, 4.0f, 1, Vec3(0, 0, 60)),
         Vec3(0, 2.9f, 0), BoxOf(Vec3(2.0f)), false},
        {"crossed capsules", CapsuleOf(0.5f, 6.0f, 0), Vec3(0, 0.9f, 0), CapsuleOf(0.5f, 6.0f, 2),
         true},
        {"parallel capsules apart", CapsuleOf(0.5f, 6.0f, 0), Vec3(0, 1.1f, 0),
         CapsuleOf(0.5f, 6.0f, 0), false},
        {"capsule radius from the widest other axis",
         UnderScaledParent(Vec3(1, 1, 3), CapsuleOf(0.5f, 1.0f, 1)), Vec3(1.9f, 0, 0),
         SphereOf(0.5f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene t;
        GameObject& a = t.Object("a", c.where);
        // The builder has to run first, as it adds the collider that the next line fetches.
        c.a(t, a);
        // Neither object has a body, so without a trigger the pair would report nothing even when
        // it overlaps.
        a.GetComponent<Collider>()->isTrigger = true;
        a.AddComponent<Recorder>(t.log);
        GameObject& b = t.Object("b");
        c.b(t, b);
        // Only `a` records, and one step from a fresh scene can log nothing but the start of this
        // contact, so a non-empty log means overlap.
        EXPECT_EQ(!t.Step().empty(), c.overlap);
    }
}

namespace {

// Independent point tests: signed distance from a point to each shape (negative inside).
float SignedDistance(const Vec3& p, const Sphere& s) {
    return glm::length(p - s.center) - s.radius;
}
float SignedDistance(const Vec3& p, const Capsule& c) {
    const Vec3 ab = c.b - c.a;
    const float len = glm::dot(ab, ab);
    // The projection is clamped to the segment so that points beyond an end measure from that end.
    // When both ends coincide, the capsule is treated as a sphere, which also avoids dividing by
    // zero.
    const float t = len > 0 ? glm::clamp(glm::dot(p - c.a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (c.a + ab * t)) - c.radius;
}
float SignedDistance(const Vec3& p, const Obb& box) {
    // The axes are orthonormal, so the transpose is the inverse and brings the point into the
    // box's own frame.
    const Vec3 local = glm::transpose(box.axes) * (p - box.center);
    const Vec3 q = glm::abs(local) - box.halfExtents;
    // The first term measures outside points and the second inside ones. With half extents of 1,
    // the local point (1.3, 0, 1.3) gives q = (0.3, -1, 0.3) and a distance of 0.424, while (0.5,
    // 0, 0) gives 0 - 0.5 = -0.5.
    return glm::length(glm::max(q, Vec3(0.0f))) + glm::min(glm::max(q.x, glm::max(q.y, q.z)), 0.0f);
}
float SignedDistance(const Vec3& p, const Shape& s) {
    // The visitor calls the overload for the kind of shape currently held.
    return std::visit([&](const auto& x) { return SignedDistance(p, x); }, s);
}

// Points filling a shape: a grid over a box around it, each point moved to the nearest point of
// the shape. Moving to the nearest point of a convex set never spreads points apart, so every
// point of the shape is within `cover` of a sample.
struct Samples {
    std::vector<Vec3> points;
    float cover = 0.0f;
};

Vec3 IntoBall(const Vec3& p, const Vec3& centre, float radius) {
    const float d = glm::length(p - centre);
    // Points inside stay put, so the division is reached just for points away from the centre. At
    // distance 1 from a ball of radius 0.5, a point moves halfway in.
    return d <= radius ? p : centre + (p - centre) * (radius / d);
}
// The grid is laid over the box itself, so its points already belong to the shape.
Vec3 Into(const Vec3& p, const Obb&) {
    return p;
}
Vec3 Into(const Vec3& p, const Sphere& s) {
    return IntoBall(p, s.center, s.radius);
}
Vec3 Into(const Vec3& p, const Capsule& c) {
    const Vec3 ab = c.b - c.a;
    const float len = glm::dot(ab, ab);
    // The nearest point of the segment becomes the centre of a ball, and moving into that ball
    // gives the nearest point of the capsule.
    const float t = len > 0 ? glm::clamp(glm::dot(p - c.a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return IntoBall(p, c.a + ab * t, c.radius);
}

Obb Around(const Obb& box) {
    return box;
}
Obb Around(const Sphere& s) {
    return Obb{s.center, glm::mat3(1.0f), Vec3(s.radius)};
}
Obb Around(const Capsule& c) {
    const float half = glm::length(c.b - c.a) * 0.5f;
    // With coinciding ends there is no direction to normalise, so Y stands in for it.
    const Vec3 axis = half > 0 ? (c.b - c.a) / (2 * half) : Vec3(0, 1, 0);
    // Crossing with X would give a vector near zero for an axis almost along X, so such an axis is
    // crossed with Y instead.
    const Vec3 side = std::abs(axis.x) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(1, 0, 0)))
                                              : glm::normalize(glm::cross(axis, Vec3(0, 1, 0)));
    // The capsule's axis is the first column, which is why the long half extent comes first: a
    // half segment of 1 and a radius of 0.5 give (1.5, 0.5, 0.5).
    return Obb{(c.a + c.b) * 0.5f, glm::mat3(axis, side, glm::cross(axis, side)),
               Vec3(half + c.radius, c.radius, c.radius)};
}

// Lays 9 * 9 * 9 = 729 grid points over the surrounding box and moves them into the shape; points
// outside it may land on the same spot, which does no harm.
template <class S>
Samples Fill(const S& shape) {
    constexpr int kSteps = 8;
    const Obb box = Around(shape);
    Samples s;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            for (int k = 0; k <= kSteps; ++k) {
                // Maps the indices 0, 4 and 8 to -1, 0 and 1, so the grid includes the faces and
                // the middle of the box.
                const Vec3 u = Vec3(i, j, k) * (2.0f / kSteps) - Vec3(1.0f);
                s.points.push_back(Into(box.center + box.axes * (u * box.halfExtents), shape));
            }
    // Grid points are a quarter of a half extent apart, so a point of the box is at most an eighth
    // of it away along each axis; the length of those three eighths is the bound.
    s.cover = glm::length(box.halfExtents) / kSteps;
    return s;
}

Shape RandomShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.3f, 1.2f);
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    const Vec3 centre(pos(rng), pos(rng), pos(rng));
    // The small offset keeps a drawn axis of zero from being normalised.
    const glm::mat3 axes = glm::mat3_cast(glm::angleAxis(
        angle(rng), glm::normalize(Vec3(pos(rng), pos(rng), pos(rng)) + Vec3(0.01f))));
    switch (rng() % 3) {
        case 0:
            return Sphere{centre, size(rng)};
        case 1:
            return Obb{centre, axes, Vec3(size(rng), size(rng), size(rng))};
        default:
            // The two ends draw their distances separately, so the centre is usually not the
            // middle of the capsule.
            return Capsule{centre - axes[0] * size(rng), centre + axes[0] * size(rng),
                           size(rng) * 0.6f};
    }
}

}  // namespace

// Against a brute-force reference: a sampled point of one shape inside the other means overlap,
// and a reported overlap means some sampled point lies within the sampling gap of the other.
TEST(ShapeOverlap, AgreesWithSampledPointsForEveryPairOfKinds) {
    std::mt19937 rng(7);
    // Counts ordered pairs of kinds: kinds 2 and 1 go to slot 2 * 3 + 1 = 7, while 1 and 2 go to
    // slot 5.
    std::array<int, 9> seen{};
    for (int round = 0; round < 600; ++round) {
        const Shape a = RandomShape(rng);
        const Shape b = RandomShape(rng);
        ++seen[a.index() * 3 + b.index()];
        const Samples samples = std::visit([](const auto& s) { return Fill(s); }, a);
        float nearest = 1e9f;
        for (const Vec3& p : samples.points)
            nearest = std::min(nearest, SignedDistance(p, b));
        const bool overlaps = Overlaps(a, b);
        SCOPED_TRACE(testing::Message() << "round " << round << " kinds " << a.index() << ","
                                        << b.index() << " nearest " << nearest);
        // A sample clearly inside the other shape proves an overlap. The slack leaves out shapes
        // that barely touch, where rounding could decide either way.
        if (nearest <= -1e-4f) {
            EXPECT_TRUE(overlaps);
        }
        if (overlaps) {
            // A shared point has a sample of `a` within the cover distance, and the signed
            // distance cannot grow by more than that on the way. Between the two limits the
            // samples prove nothing, so both answers pass.
            EXPECT_LE(nearest, samples.cover + 1e-4f);
        }
        EXPECT_EQ(overlaps, Overlaps(b, a)) << "symmetric";
    }
    for (int n : seen)
        ASSERT_GT(n, 20) << "every pair of kinds is exercised";
}
