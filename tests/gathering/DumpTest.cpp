/*
 * Checks the gathering part of the state dump against a world with known contents: the player's
 * position, animation and tools, and each spot's values and resource.
 */
#include <gtest/gtest.h>

#include "GatheringWorld.h"
#include "data/units/AnimationListener.h"
#include "gathering/GatheringDump.h"
#include "support/AreaDump.h"

using gathering_test::GatheringWorld;
using gathering_test::SpotSpec;

TEST(GatheringDump, ShowsThePlayerAndEverySpotByName) {
    GatheringWorld game;
    game.playerStart = {1, 0, -2};
    // Oak stands 1.3 from the player's start, close enough to be mined, while Boulder is about 8
    // away and keeps its full 4.
    game.spots = {
        SpotSpec{.name = "Oak", .position = {1, 0, -0.7f}},
        SpotSpec{
            .name = "Boulder", .position = {5, 0, 5}, .piece = "Prefabs/Pebble", .maxValue = 4}};
    game.Launch();
    // Pressing and releasing on one point leaves "Move" at 0, and letting go near Oak starts the
    // mining.
    game.Down(540, 700);
    game.Up(540, 700);
    game.Step();
    // Raises the animation's hit by hand instead of waiting for it; this takes Oak from 3 to the 2
    // expected below.
    game.ThePlayer().AnimationListener()->OnAnimationEvent();

    const nlohmann::json dump = testing_support::DumpOf(AddGatheringSections, *game.world.scene);
    const nlohmann::json& player = dump["Player"];
    EXPECT_EQ(player["position"], nlohmann::json::array({1.0f, 0.0f, -2.0f}));
    EXPECT_EQ(player["animator"]["Mining Wood"], true);
    EXPECT_EQ(player["animator"]["Move"], 0.0f);
    EXPECT_EQ(player["Miner"]["Axe"], true);
    EXPECT_EQ(player["Miner"]["Pick"], false);

    EXPECT_EQ(dump["ResourceSpots"], nlohmann::json::parse(R"([
        {"name": "Oak", "position": [1.0, 0.0, -0.7], "SpotValue": 2, "SpotMaxValue": 3,
         "resource": "Wood"},
        {"name": "Boulder", "position": [5.0, 0.0, 5.0], "SpotValue": 4, "SpotMaxValue": 4,
         "resource": "Stone"}])"));
}
