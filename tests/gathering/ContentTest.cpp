/*
 * Checks the game's own content: that the hit effects load and clean themselves up, and that the
 * game screen lays out well in windows of several shapes. The layout test launches a game, resizes
 * the window and reads the resulting screen rectangles. It then presses a finger to see where the
 * joystick appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GatheringWorld.h"
#include "engine/graphics/EffectLifetime.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

using gathering_test::GatheringWorld;

namespace {

// Edges count as inside, so a panel flush with the border passes.
bool Inside(const engine::UiRect& r, float width, float height) {
    return r.min.x >= 0 && r.min.y >= 0 && r.max().x <= width && r.max().y <= height;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap, such as one
// ending at x = 100 and one starting there.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace

TEST(GatheringContent, TheHitEffectsLoadStrictlyAndRemoveThemselves) {
    testing_support::TestWorld world;  // the game's own content folder
    gathering_test::Registry();
    for (const char* name : {"Prefabs/Gathering/WoodHit", "Prefabs/Gathering/StoneHit"}) {
        SCOPED_TRACE(name);
        world.resources.Instantiate(*world.scene, name, nullptr, engine::Vec3(1, 0, 1),
                                    engine::IdentityQuat());
        world.Step();
        // Both effects use the same world, so a count of one on the second pass also depends on
        // the first effect having removed itself.
        ASSERT_EQ(world.scene->FindObjectsOfType<engine::EffectLifetime>().size(), 1u);
        world.StepSeconds(1.1f);
        EXPECT_TRUE(world.scene->FindObjectsOfType<engine::EffectLifetime>().empty());
    }
}

// The counters keep to the screen's edges and clear of one another on a phone held upright and
// on desktop windows of other shapes; the joystick base lands under the finger on each.
TEST(GatheringContent, TheGameScreenReadsOnPhoneAndDesktopWindows) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1080, 1920}, Size{540, 960}, Size{1600, 900}, Size{800, 1000}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // A new game for each size keeps an earlier layout, or the finger left pressed below, from
        // carrying over.
        GatheringWorld game;
        game.Launch();
        // The resize comes after the launch, so the layout has to follow a change of window and
        // not just its starting size.
        game.world.scene->Module<engine::ScreenInfo>().Resize(size.width, size.height);
        std::vector<engine::UiRect> panels;
        for (const char* counter : {"Wood", "Stone", "Capacity", "Money"}) {
            SCOPED_TRACE(counter);
            const std::string at = std::string("World/Game/Gathering/GameCanvas/Hud/") + counter;
            const auto rect = game.Object(at).GetComponent<engine::RectTransform>()->screenRect();
            ASSERT_TRUE(rect);
            EXPECT_TRUE(Inside(*rect, size.width, size.height));
            // Each panel is compared with those before it, which covers the six pairs of four
            // counters once each.
            for (const engine::UiRect& other : panels)
                EXPECT_FALSE(Overlap(*rect, other));
            panels.push_back(*rect);
            const auto text =
                game.Object(at + "/Count").GetComponent<engine::RectTransform>()->screenRect();
            ASSERT_TRUE(text);
            EXPECT_GE(text->size.y, 30.0f) << "tall enough to read";
        }
        // The touch point scales with the window: 1080x1920 gives (216, 288) and 1600x900 gives
        // (320, 135).
        const float x = size.width * 0.2f;
        const float y = size.height * 0.15f;
        game.Down(x, y);
        game.Step();
        const auto base = game.Joystick().backGround->screenRect();
        ASSERT_TRUE(base);
        EXPECT_NEAR(base->center().x, x, 0.5f);
        EXPECT_NEAR(base->center().y, y, 0.5f);
    }
}
