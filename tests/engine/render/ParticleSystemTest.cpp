/*
 * Steps the particle system with fixed time steps and checks the outcome against hand-worked
 * motion, spread and counts. Particles come from burst or from update while emitting is on;
 * aliveCount and emit then show the state.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Equal minimum and maximum values and a zero spread leave nothing to chance, so every particle of
// a burst moves alike.
ParticleSettings fixedSettings() {
    ParticleSettings s;
    s.burstCount = 8;
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.speedMin = s.speedMax = 2.0f;
    s.direction = {0, 1, 0};
    s.spread = 0.0f;
    s.gravity = {0, -10, 0};
    s.startSize = 1.0f;
    s.endSize = 0.0f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    return s;
}

}  // namespace

TEST(ParticleSystem, BurstFollowsMotionSizeAndColourOverLifeThenDies) {
    ParticleSystem fx(fixedSettings());
    fx.setOrigin({1, 0, 0});
    fx.burst();
    ASSERT_EQ(fx.aliveCount(), 8u);

    // Semi-implicit Euler over ten steps of 0.05 s: velocity first, then position.
    float y = 0.0f;
    // After ten steps vy is -3 and y is -0.375. Exact motion would give -0.25, so the check
    // depends on the order of integration.
    float vy = 2.0f;
    for (int i = 0; i < 10; ++i) {
        fx.update(0.05f);
        vy -= 10.0f * 0.05f;
        y += vy * 0.05f;
    }
    std::vector<Particle> out;
    fx.emit(out);
    ASSERT_EQ(out.size(), 8u);
    for (const Particle& p : out) {
        EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
        EXPECT_NEAR(p.position.y, y, 1e-4f);
        // At 0.5 s of a 1 s life, size and colour are halfway between start and end.
        EXPECT_NEAR(p.size, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    }
    // Brings the age to 1.1 s, past the lifetime.
    fx.update(0.6f);
    EXPECT_EQ(fx.aliveCount(), 0u);
}

TEST(ParticleSystem, DirectionsStayInsideTheSpreadAndSeedsRepeat) {
    ParticleSettings s = fixedSettings();
    s.gravity = glm::vec3(0.0f);
    s.spread = 0.5f;
    s.burstCount = 200;
    ParticleSystem a(s, 7);
    ParticleSystem b(s, 7);
    a.burst();
    b.burst();
    // Without gravity one step moves each particle 2 * 0.1 = 0.2 along its direction, so
    // normalizing the position gives that direction back.
    a.update(0.1f);
    b.update(0.1f);
    std::vector<Particle> pa;
    std::vector<Particle> pb;
    a.emit(pa);
    b.emit(pb);
    ASSERT_EQ(pa.size(), pb.size());
    float widest = 0.0f;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        const glm::vec3 d = glm::normalize(pa[i].position);
        // Rounding can push d.y just over 1, where acos would return NaN.
        const float angle = std::acos(std::clamp(d.y, -1.0f, 1.0f));
        EXPECT_LE(angle, 0.5f + 1e-4f);
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 0.3f);  // the spread is used, not collapsed onto the axis
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateAndTheCap) {
    ParticleSettings s = fixedSettings();
    s.emissionRate = 10.0f;
    // Long lives keep deaths out of the count.
    s.lifetimeMin = s.lifetimeMax = 100.0f;
    s.maxParticles = 25;
    ParticleSystem fx(s);
    fx.update(1.0f);
    EXPECT_EQ(fx.aliveCount(), 0u);  // not emitting yet
    fx.setEmitting(true);
    // Each step is worth half a particle, so fractions have to carry over between updates.
    for (int i = 0; i < 20; ++i)
        fx.update(0.05f);  // one second at 10 per second
    EXPECT_EQ(fx.aliveCount(), 10u);
    // Three more seconds would make 40 without the cap.
    for (int i = 0; i < 60; ++i)
        fx.update(0.05f);
    EXPECT_EQ(fx.aliveCount(), 25u);
    fx.setEmitting(false);
    fx.update(1.0f);
    EXPECT_EQ(fx.aliveCount(), 25u);
}
