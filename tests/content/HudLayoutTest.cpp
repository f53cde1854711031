// The HUD's counters stay readable whatever screen is open, on every screen shape the game is
// laid out for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/UpgradeUIScreen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPath.h"
#include "support/ScreenSizes.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// A shade this see-through dims what lies under it but leaves it readable.
constexpr float kShadeAlpha = 0.6f;

// The bounds are a snapshot of one layout, so counters are collected again for each open screen;
// the path serves the failure messages.
struct Counter {
    std::string path;
    engine::UiRect bounds;
};

bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    constexpr float kSlack = 0.5f;  // pixel rounding
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10 and 10
// to 20 are apart.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Walks the whole root canvas and keeps the frame of the one object asked for, matched by address.
// The object must sit under a canvas, since the result of RootCanvasOf is dereferenced directly.
engine::UiRect Bounds(const engine::GameObject& object) {
    const engine::Canvas* canvas = engine::RootCanvasOf(object);
    engine::UiRect out{};
    engine::WalkCanvas(*canvas, [&](engine::GameObject& o, const engine::UiFrame& frame) {
        if (&o == &object) out = frame.quad().Bounds();
    });
    return out;
}

// What hides a counter: an opaque graphic of a screen canvas drawn above the HUD.
std::vector<std::string> Covering(const TestWorld& world, const engine::Canvas& hud,
                                  const Counter& counter) {
    std::vector<std::string> out;
    // Turns true once the loop has passed the HUD, which relies on RootCanvases listing canvases
    // in drawing order, lowest first. The HUD itself is skipped, so a counter's own graphics never
    // count as covering it.
    bool above = false;
    for (engine::Canvas* canvas : engine::RootCanvases(*world.scene)) {
        if (canvas == &hud) {
            above = true;
            continue;
        }
        if (!above || canvas->renderMode != engine::RenderMode::ScreenOverlay) continue;
        // Every enabled graphic is judged by its own alpha: one at exactly 0.6 passes as a shade,
        // one at 0.7 counts as a cover.
        engine::WalkCanvas(*canvas, [&](engine::GameObject& object, const engine::UiFrame& frame) {
            for (const engine::UiGraphic* graphic : object.GetComponents<engine::UiGraphic>())
                if (graphic->enabled() && graphic->color.a > kShadeAlpha &&
                    Overlap(frame.quad().Bounds(), counter.bounds))
                    out.push_back(engine::FindUiPath(object));
        });
    }
    return out;
}

class HudLayout : public ::testing::TestWithParam<engine::Vec2> {};

TEST_P(HudLayout, EveryCounterStaysInSightWithEachScreenOpen) {
    const engine::Vec2 size = GetParam();
    TestWorld world;
    world.scene->AddModule<engine::UiEventSystem>();  // the window's taps reach the buttons
    world.Instantiate("Scenes/Main");
    world.Step(2);
    // The resize comes after the game has started, and the step that follows lets the layout take
    // the new size before anything is measured.
    world.scene->Module<engine::ScreenInfo>().Resize(static_cast<int>(size.x),
                                                     static_cast<int>(size.y));
    world.Step();
    engine::GameObject* hudObject = engine::FindByUiPath(*world.scene, "GameCanvas/Hud");
    ASSERT_TRUE(hudObject);
    const engine::Canvas& hud = *engine::RootCanvasOf(*hudObject);
    // Measures afresh on each call, taking every active direct child of the HUD as a counter.
    const auto counters = [&] {
        std::vector<Counter> out;
        for (engine::GameObject* child : hudObject->children())
            if (child->activeInHierarchy())
                out.push_back({engine::FindUiPath(*child), Bounds(*child)});
        return out;
    };
    // Guards the loops below, which would pass without checking anything if the HUD were empty.
    ASSERT_GE(counters().size(), 4u) << "wood, stone, capacity and money";

    auto* upgrade = world.scene->FindObjectOfType<UpgradeUIScreen>(true);
    ASSERT_TRUE(upgrade);
    upgrade->Open();
    world.Step();
    ASSERT_TRUE(upgrade->IsOpen());
    // The trace adds the open screen's name to each failure, as both screens go through the same
    // checks.
    const auto expectInSight = [&](const char* open) {
        SCOPED_TRACE(open);
        const engine::UiRect screen{{0.0f, 0.0f}, size};
        for (const Counter& counter : counters()) {
            EXPECT_TRUE(Inside(counter.bounds, screen)) << counter.path << " is off the screen";
            for (const std::string& cover : Covering(world, hud, counter))
                ADD_FAILURE() << cover << " covers " << counter.path;
        }
    };
    expectInSight("the upgrade screen");

    // Closed first, so that the market is judged alone and the tap is aimed at its button with no
    // upgrade screen open.
    upgrade->Close();
    // The tap point is read from the current layout, so it follows the button on every screen
    // size.
    const auto button = engine::FindByUiPath(*world.scene, "MarketCanvas/MarketButton")
                            ->GetComponent<engine::RectTransform>()
                            ->screenRect();
    ASSERT_TRUE(button);
    auto& input = world.scene->Module<engine::Input>();
    input.Queue(engine::PointerDown{button->center()});
    input.Queue(engine::PointerUp{button->center()});
    world.Step();
    // Proves the tap opened the window; otherwise the last check would measure a HUD with nothing
    // over it.
    ASSERT_TRUE(engine::FindByUiPath(*world.scene, "MarketCanvas/MarketWindow")->activeSelf());
    expectInSight("the market");
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, testing_support::ScreenSizes(),
                         testing_support::ScreenName);

}  // namespace
