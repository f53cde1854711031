/*
 * Steps a world with one waiting helper and reads the bubble's scale each frame to learn when it
 * first pops. The tests check the delay for several seeds, the silence after Stop, and that hiding
 * and showing the helper does not end the popping.
 */
#include <gtest/gtest.h>

#include "data/units/Helper.h"
#include "data/units/ShakeRotater.h"
#include "support/TestWorld.h"

namespace {

// A waiting helper from the game's template, and its bubble's scale per frame.
struct Bubble {
    // Declared first because the two references below are initialised from it.
    testing_support::TestWorld world;
    engine::GameObject& helper = world.Instantiate("Prefabs/Units/Helper");
    ShakeRotater& rotater = *helper.GetComponent<ShakeRotater>();

    float Scale() const { return rotater.helpText()->transform().localScale().x; }
    // The game time of the first frame, within `seconds`, whose bubble is not at full size.
    float FirstPop(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Step();
            if (Scale() < 0.999f) return world.scene->time().time;
        }
        // A negative time means no pop was seen, which fails every lower bound the tests set.
        return -1.0f;
    }
};

TEST(HelpBubble, PopsUpAfterTwoAndAHalfToFiveSecondsAndNeverAfterItsStop) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        Bubble bubble;
        // Seeded before the first step, so the delay drawn depends on this seed.
        bubble.world.scene->random().Seed(seed);
        const float first = bubble.FirstPop(6.0f);
        EXPECT_GE(first, 2.5f) << "seed " << seed;
        EXPECT_LE(first, 5.05f) << "seed " << seed;
    }

    Bubble bubble;
    bubble.world.Step(10);
    bubble.rotater.Stop();
    EXPECT_FALSE(bubble.rotater.canvas()->activeSelf());
    EXPECT_EQ(bubble.Scale(), 0.0f);
    // Twelve seconds exceed two of the longest waits.
    bubble.world.StepSeconds(12.0f);
    EXPECT_EQ(bubble.Scale(), 0.0f);
    EXPECT_FALSE(bubble.rotater.canvas()->activeSelf());
}

TEST(HelpBubble, AHelperHiddenAndShownAgainWobblesOn) {
    Bubble bubble;
    bubble.world.Step(2);
    bubble.helper.SetActive(false);
    bubble.world.Step(2);
    bubble.helper.SetActive(true);
    EXPECT_GT(bubble.FirstPop(6.0f), 0.0f) << "it popped up again";
}

}  // namespace
