/*
 * Starts shake and punch tweens and checks that they move an object by no more than asked and then
 * bring it back exactly to where it was. The tests that need an object build their own TweenWorld,
 * start a tween through its manager and advance time with scene.Step. The first two tests run the
 * same table of tweens, to the end and cut short midway. The others look at single axes, the kicks
 * of a shake path, repeatability by seed and the elasticity of a punch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TweenWorld.h"
#include "engine/core/Random.h"
#include "engine/tween/ShakePath.h"

using namespace engine;
using tween_test::TweenWorld;

namespace {

// The defaulted comparison is exact, with no tolerance, so an error in the last bit of a float
// already counts as not restored.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool operator==(const Pose&) const = default;
};

// Copies the local values, so a pose taken before a tween stays as it was while the object moves.
Pose PoseOf(const GameObject& o) {
    const Transform& t = o.transform();
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

// How far the pose is from `start`, in the units of the channel that moved.
float Distance(const Pose& p, const Pose& start) {
    // The absolute value makes q and -q, which are the same rotation, give the same angle. The cap
    // at 1 keeps a dot product rounded slightly above 1 from turning acos into NaN.
    const float angle =
        2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(p.rotation, start.rotation))));
    // Taking the largest of the three works because each tween moves one channel and the other two
    // stay at 0.
    return std::max({glm::length(p.position - start.position), glm::length(p.scale - start.scale),
                     angle * kRad2Deg});
}

// Uneven start values matter here: adding an offset to 1.3 and taking it off again can leave a
// rounding error, which a start at 0 or 1 could hide.
GameObject& Posed(TweenWorld& w) {
    GameObject& o = w.Make("o", {1.3f, -2.7f, 0.4f});
    o.transform().SetLocalEulerAngles({10, 200, 35});
    o.transform().SetLocalScale({1.1f, 0.9f, 1.7f});
    return o;
}

using Start = std::function<Tween(TweenManager&, GameObject&)>;

// One row of the table: how to start the tween, and how far it may go in the units Distance
// returns, so degrees for a rotation.
struct Kind {
    const char* name;
    Start start;
    float strength;
};

const Kind kKinds[] = {
    {"shake position",
     [](TweenManager& t, GameObject& o) { return t.ShakePosition(o, 1.0f, 0.5f, 10, 90, true); },
     0.5f},
    {"shake rotation",
     [](TweenManager& t, GameObject& o) {
         return t.ShakeRotation(o, 1.0f, Vec3(20, 0, 5), 10, 90, false);
     },
     20.0f},
    {"shake scale",
     [](TweenManager& t, GameObject& o) { return t.ShakeScale(o, 0.4f, 0.1f, 10, 90, true); },
     0.1f},
    {"shake scale, one kick",
     [](TweenManager& t, GameObject& o) { return t.ShakeScale(o, 0.2f, 0.1f, 1, 10, true); }, 0.1f},
    {"punch scale",
     [](TweenManager& t, GameObject& o) {
         // This vector is sqrt(0.2025 + 0.09 + 0.2025), about 0.704, long, so the row's strength
         // of 0.71 sits just above it.
         return t.PunchScale(o, Vec3(-0.45f, 0.3f, 0.45f), 0.5f, 10, 1.0f);
     },
     0.71f},
};

}  // namespace

TEST(TweenOffset, ShakesAndPunchesMoveThenReturnExactlyToTheStart) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        TweenWorld w;
        GameObject& o = Posed(w);
        const Pose start = PoseOf(o);
        bool completed = false;
        k.start(w.tweens, o).OnComplete([&] { completed = true; });
        float furthest = 0.0f;
        // 150 steps of 0.01 s make 1.5 s, more than the longest tween of 1 s, so a tween that
        // never completes ends the loop and fails below instead of hanging.
        for (int frame = 0; frame < 150 && !completed; ++frame) {
            w.scene.Step(1.0f / 100.0f);
            if (!completed) furthest = std::max(furthest, Distance(PoseOf(o), start));
        }
        EXPECT_TRUE(completed);
        EXPECT_GT(furthest, 0.3f * k.strength) << "it visibly moved";
        EXPECT_LE(furthest, 1.01f * k.strength) << "never beyond its strength";
        EXPECT_TRUE(PoseOf(o) == start);
    }
}

TEST(TweenOffset, CompletingOrRewindingMidwayAlsoRestoresTheStart) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        TweenWorld w;
        GameObject& o = Posed(w);
        const Pose start = PoseOf(o);
        Tween a = k.start(w.tweens, o);
        // The shortest tween in the table lasts 0.2 s, so after 0.07 s each of them is still under
        // way.
        w.scene.Step(0.07f);
        ASSERT_FALSE(PoseOf(o) == start);
        a.Complete();
        EXPECT_TRUE(PoseOf(o) == start);

        k.start(w.tweens, o);
        w.scene.Step(0.07f);
        // The count is 1 because the tween completed above no longer belongs to the object's
        // running ones.
        EXPECT_EQ(w.tweens.Rewind(o), 1);
        EXPECT_TRUE(PoseOf(o) == start);
    }
}

TEST(TweenOffset, ShakeKeepsStillAxesStillAndFadesOut) {
    TweenWorld w;
    GameObject& o = w.Make("o", {1, 2, 3});
    // A strength of 0 on y must leave that axis exactly at 2, while x and z each keep to their own
    // limit.
    w.tweens.ShakePosition(o, 2.0f, Vec3(0.5f, 0.0f, 2.0f), 10, 90, true);
    float early = 0.0f;
    float late = 0.0f;
    for (int frame = 1; frame <= 200; ++frame) {
        w.scene.Step(0.01f);
        const Vec3 d = o.transform().localPosition() - Vec3(1, 2, 3);
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(d.z), 2.0f + 1e-5f);
        // Compares the first 0.6 s with the last 0.6 s of the 2 s shake; with fade out the late
        // peak has to be under half the early one.
        if (frame <= 60) early = std::max(early, glm::length(d));
        if (frame > 140) late = std::max(late, glm::length(d));
    }
    EXPECT_LT(late, 0.5f * early);
}

TEST(TweenOffset, ShakePathKicksTurnBackAndShrinkOnlyWithFadeOut) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        Random random(3);
        const ShakePath path = ShakePath::Draw(random, {1.0f, Vec3(1.0f), 10, 90.0f, fade});
        ASSERT_EQ(path.kicks().size(), 10u) << "vibrato is per second";
        for (std::size_t i = 0; i < path.kicks().size(); ++i) {
            // With fade out the ten kicks shrink evenly from 1.0 for the first to 0.1 for the
            // last. A strength of 1 on each axis means a kick of length 1, not sqrt(3).
            const float expected = fade ? (10.0f - static_cast<float>(i)) / 10.0f : 1.0f;
            EXPECT_NEAR(glm::length(path.kicks()[i]), expected, 1e-5f) << i;
            if (i > 0) {  // at most 90 degrees off the straight reverse
                EXPECT_LE(glm::dot(path.kicks()[i], path.kicks()[i - 1]), 1e-5f) << i;
            }
        }
        EXPECT_EQ(path.At(0.0f), Vec3(0.0f));
        EXPECT_EQ(path.At(1.0f), Vec3(0.0f));
        // Ten kicks and the way back home make eleven legs, so the first kick is reached at 1/11.
        EXPECT_EQ(path.At(1.0f / 11.0f), path.kicks()[0]);
    }
}

TEST(TweenOffset, ShakesRepeatWithTheSceneSeed) {
    // A new world for each call starts the random sequence from the seed again; a shared world
    // would carry on where the last trace stopped.
    auto trace = [](std::uint64_t seed) {
        TweenWorld w(seed);
        GameObject& o = w.Make("o");
        w.tweens.ShakeRotation(o, 0.5f, 30.0f, 10, 90, true);
        std::vector<Quat> out;
        for (int i = 0; i < 10; ++i) {
            w.scene.Step(0.05f);
            out.push_back(o.transform().localRotation());
        }
        return out;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
}

TEST(TweenOffset, PunchElasticityDecidesHowFarItSwingsBack) {
    for (float elasticity : {0.0f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        TweenWorld w;
        GameObject& o = w.Make("o");
        w.tweens.PunchScale(o, Vec3(0, 0.5f, 0), 1.0f, 6, elasticity);
        float lowest = 1.0f;
        float highest = 1.0f;
        for (int i = 0; i < 100; ++i) {
            w.scene.Step(0.01f);
            lowest = std::min(lowest, o.transform().localScale().y);
            highest = std::max(highest, o.transform().localScale().y);
        }
        EXPECT_GT(highest, 1.4f);
        // Without elasticity the scale may not dip below its start at all. With 1 it has to swing
        // more than 0.3 to the other side of the 0.5 punch.
        if (elasticity == 0.0f) {
            EXPECT_EQ(lowest, 1.0f);
        } else {
            EXPECT_LT(lowest, 0.7f);
        }
        EXPECT_EQ(o.transform().localScale(), Vec3(1.0f));
    }
}
