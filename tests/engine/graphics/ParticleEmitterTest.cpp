/*
 * Runs particle emitters inside a GraphicsWorld and reads the particles back through
 * AppendParticles. One test compares whole bursts made from equal and different world seeds; the
 * other follows a single emitter through play, stopped game time, deactivation and stop. Both set
 * gravity to zero, so it adds nothing to the positions checked.
 */
#include <gtest/gtest.h>

#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/ParticleEmitter.h"

using namespace graphicstest;

namespace {

std::vector<Particle> EffectOfSeed(std::uint64_t seed) {
    GraphicsWorld w(540, 960, seed);
    GameObject& o = w.scene.CreateObject("Sparks");
    o.transform().SetPosition({4, 1, 2});
    ParticleEmitter& e = w.AddLoaded<ParticleEmitter>(o, [](ParticleEmitter& e) {
        e.settings.burstCount = 12;
        e.settings.gravity = Vec3(0);
        e.playOnAwake = true;
    });
    EXPECT_EQ(e.aliveCount(), 12u);
    w.Frames(3);
    std::vector<Particle> out;
    e.AppendParticles(out);
    return out;
}

// Sums the distances between particles of equal index over the shorter list, so 0 means the same
// positions in the same order. Surplus particles in the longer list are not counted.
float Spread(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    float d = 0.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        d += glm::length(a[i].position - b[i].position);
    return d;
}

}  // namespace

TEST(ParticleEmitter, TheSceneSeedDecidesTheEffect) {
    const auto a = EffectOfSeed(7);
    const auto again = EffectOfSeed(7);
    const auto other = EffectOfSeed(8);
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(Spread(a, again), 0.0f);
    EXPECT_GT(Spread(a, other), 0.01f);
    // Burst at the object, moving away from it on game time.
    for (const Particle& p : a) {
        EXPECT_GT(glm::length(p.position - Vec3(4, 1, 2)), 0.01f);
        // Top speed 3 over three frames of 1/60 s gives at most 0.15 units; the 1e-3 absorbs
        // rounding.
        EXPECT_LT(glm::length(p.position - Vec3(4, 1, 2)), 3.0f * 3 / 60.0f + 1e-3f);
    }
}

TEST(ParticleEmitter, EmitsWhereTheObjectIsNowAndClearsWhenSwitchedOff) {
    GraphicsWorld w;
    GameObject& o = w.scene.CreateObject("Smoke");
    ParticleEmitter& e = w.AddLoaded<ParticleEmitter>(o, [](ParticleEmitter& e) {
        e.settings.burstCount = 0;
        // At 60 a second this is about one particle per 1/60 s frame, so ten frames are ample for
        // a non-empty list.
        e.settings.emissionRate = 60.0f;
        // With no speed a particle stays where it was born, so its position shows where the object
        // was at emission.
        e.settings.speedMin = e.settings.speedMax = 0.0f;
        e.settings.gravity = Vec3(0);
    });
    EXPECT_FALSE(e.isEmitting());
    e.Play();
    EXPECT_TRUE(e.isEmitting());
    o.transform().SetPosition({10, 0, 0});
    w.Frames(10);
    std::vector<Particle> out;
    e.AppendParticles(out);
    ASSERT_FALSE(out.empty());
    for (const Particle& p : out)
        EXPECT_NEAR(p.position.x, 10.0f, 1e-4f);

    // Game time stands still: nothing new, nothing moves.
    const std::size_t alive = e.aliveCount();
    w.scene.time().timeScale = 0.0f;
    w.Frames(10);
    EXPECT_EQ(e.aliveCount(), alive);

    // Deactivating the object drops the living particles and takes the emitter off the module's
    // list at once, with no frame in between.
    o.SetActive(false);
    EXPECT_EQ(e.aliveCount(), 0u);
    EXPECT_TRUE(w.graphics.emitters().empty());
    e.Stop();
    EXPECT_FALSE(e.isEmitting());
}
