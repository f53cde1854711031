/*
 * Checks the two counters of Haptics: one for pulses asked for, one for those let through while it
 * is enabled, whether or not a backend plays them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"

using namespace engine;

TEST(Haptics, SwitchedOffPulsesAreCountedButNotDelivered) {
    Scene scene;
    Haptics& haptics = scene.AddModule<Haptics>();
    std::vector<Haptics::PulseShape> played;
    haptics.SetBackend([&](const Haptics::PulseShape& p) { played.push_back(p); });

    EXPECT_TRUE(haptics.enabled());
    haptics.Pulse();
    haptics.SetEnabled(false);
    haptics.Pulse();
    haptics.Pulse();
    haptics.SetEnabled(true);
    haptics.Pulse();

    // The first and fourth pulses got through and the middle two were held back: 4 counted, 2
    // delivered.
    EXPECT_EQ(haptics.pulseCount(), 4);
    EXPECT_EQ(haptics.deliveredCount(), 2);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].milliseconds, Haptics::kDefaultPulse.milliseconds);
    EXPECT_FLOAT_EQ(played[0].strength, Haptics::kDefaultPulse.strength);
}

TEST(Haptics, DeliveredIsCountedWithoutABackend) {
    Haptics haptics;
    EXPECT_FALSE(haptics.hasBackend());
    haptics.Pulse();
    EXPECT_EQ(haptics.deliveredCount(), 1);
}
