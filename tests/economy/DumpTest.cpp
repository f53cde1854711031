/*
 * Compares the economy part of the state dump before and after launch, with one shop zone moved
 * and the market opened by a tap.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "economy/EconomyDump.h"
#include "support/AreaDump.h"

using economy_test::EconomyWorld;

TEST(EconomyDump, ListsEveryShopZoneAndWhetherTheMarketIsOpen) {
    EconomyWorld game;
    const nlohmann::json before = testing_support::DumpOf(AddEconomySections, *game.world.scene);
    EXPECT_TRUE(before["UpgradeShops"].is_null()) << "nothing to show before the game starts";

    game.Launch();
    game.Object("World/Level/ShopB/Zone").transform().SetLocalPosition({0.0f, 0.0f, 2.5f});
    game.Tap("MarketCanvas/MarketButton");
    const nlohmann::json dump = testing_support::DumpOf(AddEconomySections, *game.world.scene);
    // ShopB stands at (-10, 0, 0) and its zone was moved by 2.5 in z, so the zone's world position
    // is what gets listed.
    EXPECT_EQ(dump["UpgradeShops"], nlohmann::json::parse(R"([
        {"name": "ShopA", "position": [10.0, 0.0, 0.0]},
        {"name": "ShopB", "position": [-10.0, 0.0, 2.5]}])"));
    EXPECT_EQ(dump["Market"]["open"], true);
}
