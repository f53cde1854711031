/*
 * Checks that the economy's windows fit screens of several sizes, with elements inside their
 * parents and buttons clear of each other. Each test launches a game, resizes its screen, brings
 * up a window and steps the world. Lay then turns the canvas into a flat list of pixel rectangles,
 * and ExpectFitsAndApart judges that list. Where several canvases are on show together, their
 * lists are joined first so that buttons of different canvases are compared too. A list is a
 * snapshot, so a change to a window needs another step and another Lay.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "support/ScreenSizes.h"

using economy_test::EconomyWorld;

namespace {

struct Placed {
    std::string path;
    engine::UiRect bounds;
    // Overlap counts only when both elements have this set; labels and panels may lie on top of
    // one another.
    bool button;
};

bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    constexpr float kSlack = 0.5f;  // pixel rounding
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// The comparisons are strict, so rectangles that merely share an edge are apart, such as x 0 to 50
// beside 50 to 100.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Shown elements of a canvas in screen pixels; every element must sit inside its parent.
std::vector<Placed> Lay(engine::GameObject& canvasObject) {
    std::vector<Placed> out;
    std::map<const engine::GameObject*, engine::UiRect> placed;
    engine::WalkCanvas(
        *canvasObject.GetComponent<engine::Canvas>(),
        [&](engine::GameObject& object, const engine::UiFrame& frame) {
            const engine::UiRect bounds = frame.quad().Bounds();
            placed[&object] = bounds;
            const std::string path = engine::FindUiPath(object);
            // The lookup relies on a parent being visited before its children. An element whose
            // parent was not visited, such as a topmost one, is not held against a parent here.
            if (auto it = placed.find(object.parent()); it != placed.end()) {
                EXPECT_TRUE(Inside(bounds, it->second)) << path << " sticks out of its parent";
            }
            out.push_back({path, bounds, object.GetComponent<engine::Button>() != nullptr});
        });
    return out;
}

class Layout : public ::testing::TestWithParam<engine::Vec2> {};

void ExpectFitsAndApart(const std::vector<Placed>& shown, engine::Vec2 size) {
    const engine::UiRect screen{{0.0f, 0.0f}, size};
    for (const Placed& p : shown)
        EXPECT_TRUE(Inside(p.bounds, screen)) << p.path << " is off the screen";
    // Each pair is met once, and the CloseArea exemption looks at the earlier element of the pair,
    // so the order of the list matters.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].button && shown[j].button && shown[i].path != "MarketCanvas/CloseArea") {
                EXPECT_FALSE(Overlap(shown[i].bounds, shown[j].bounds))
                    << shown[i].path << " overlaps " << shown[j].path;
            }
}

TEST_P(Layout, EachWindowFitsTheScreenAndNoButtonsOverlap) {
    const engine::Vec2 size = GetParam();
    EconomyWorld game;
    game.Launch();
    game.world.scene->Module<engine::ScreenInfo>().Resize(static_cast<int>(size.x),
                                                          static_cast<int>(size.y));
    game.world.Step();
    game.Tap("MarketCanvas/MarketButton");
    ASSERT_TRUE(game.Economy("MarketCanvas/MarketWindow").activeSelf());
    const auto market = Lay(game.Economy("MarketCanvas"));
    // A minimum count keeps the checks from passing on an empty or half-shown canvas, where there
    // would be nothing to compare.
    EXPECT_GT(market.size(), 20u);
    ExpectFitsAndApart(market, size);

    game.UpgradeScreen().Open();
    game.world.Step();
    std::vector<Placed> shop = Lay(game.Economy("UpgradeCanvas"));
    EXPECT_GT(shop.size(), 20u);
    const auto marketButton = Lay(game.Economy("MarketCanvas"));
    shop.insert(shop.end(), marketButton.begin(), marketButton.end());
    ExpectFitsAndApart(shop, size);

    game.UpgradeScreen().Close();
    game.Economy("ItemCanvas/ItemWindow").SetActive(true);
    game.world.Step();
    const auto item = Lay(game.Economy("ItemCanvas"));
    EXPECT_GE(item.size(), 8u);
    ExpectFitsAndApart(item, size);
    // The banner and the claim button leave the middle open for the tool held there.
    engine::UiRect banner{}, claim{};
    for (const Placed& p : item) {
        if (p.path == "ItemCanvas/ItemWindow/Banner") banner = p.bounds;
        if (p.path == "ItemCanvas/ItemWindow/ClaimButton") claim = p.bounds;
    }
    // Pixel y grows upward: on a screen 1920 high the banner must start above 1056 and the claim
    // button must end below 864.
    EXPECT_GT(banner.min.y, size.y * 0.55f) << "the banner sits in the upper part";
    EXPECT_LT(claim.max().y, size.y * 0.45f) << "the claim button sits in the lower part";
}

TEST_P(Layout, TheQuestPanelAndItsClaimWindowFitTheScreenBesideTheMarketButton) {
    const engine::Vec2 size = GetParam();
    // Every template asks for 10, so the progress of 10 set further down completes the quest
    // whichever template is current.
    engine::Json templates = engine::Json::array();
    for (int i = 0; i < 15; ++i)
        templates.push_back({{"Index", i},
                             {"CollectForCompletedQuest", 10},
                             {"PreDiscription", "Sell"},
                             {"PostDiscription", "wood or stone"}});
    EconomyWorld game;
    game.Launch({{"QuestSave", templates}});
    game.world.scene->Module<engine::ScreenInfo>().Resize(static_cast<int>(size.x),
                                                          static_cast<int>(size.y));
    game.world.StepSeconds(2.5f);  // the panel has come in
    ASSERT_TRUE(game.Player().QuestSave);
    game.Player().QuestSave->CollectedProgress = 10;
    game.world.Step();
    ASSERT_TRUE(game.Economy("QuestClaimCanvas/ClaimWindow").activeSelf());
    std::vector<Placed> shown = Lay(game.Economy("QuestCanvas"));
    const auto window = Lay(game.Economy("QuestClaimCanvas"));
    const auto market = Lay(game.Economy("MarketCanvas"));
    EXPECT_GT(window.size(), 10u);
    shown.insert(shown.end(), window.begin(), window.end());
    shown.insert(shown.end(), market.begin(), market.end());
    ExpectFitsAndApart(shown, size);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, testing_support::ScreenSizes(),
                         testing_support::ScreenName);

}  // namespace
