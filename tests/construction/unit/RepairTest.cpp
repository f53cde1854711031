/*
 * Tests repairing a damaged building, which uses the same request signal and flying pieces as an
 * upgrade. RepairWorld launches a tower, writes a health value into its save and launches again,
 * so the restored tower owes repair amounts. Tests then deliver resources and watch the owed
 * amounts, health, panel rows and piece pools. The amount owed for a resource is the share times
 * its price times the missing part of the health, rounded up. Health is restored only when no
 * resource is owed any more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "construction/BuildingSystem.h"
#include "construction/RepairPrice.h"
#include "data/signals/OnPutResourceForBuildingSignal.h"
#include "data/world/Building.h"
#include "data/world/Lighthouse.h"
#include "engine/haptics/Haptics.h"
#include "engine/signal/SignalHub.h"
#include "engine/ui/UiText.h"
#include "lighthouses/LighthouseLight.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

// A lighthouse built to level 1 of two; a level's health is 50 + 50 x level, so 100 now.
Json Town() {
    return LevelNode(
        {PlayerNode({0, 0, -60}),
         LighthouseNode("Tower", {0, 0, 10}, 1, {{{"Wood", 30}, {"Stone", 20}}, {{"Wood", 40}}})});
}

// The share is the part of a step's price that repairing a building at zero health costs: 0.5 of
// 30 wood is 15.
Json Tuning(float share) {
    Json config = DefaultConfig();
    config["HousesHealthBase"] = 50;
    config["HousesHealthPerLevelMultiply"] = 50;
    config["ResourcePercentByPriceRepair"] = share;
    return config;
}

// The tower launched once, left at `health` in the record and launched again: the restored
// building is damaged and owes its repair amounts.
struct RepairWorld {
    explicit RepairWorld(float health, float share = 0.5f) : w(Tuning(share)) {
        w.Launch(Town(), Systems());
        // Health goes into the record, not the building, because the second launch rebuilds the
        // tower from its save.
        w.Record().BuildingUpgradeSaves[0]->Health = health;
        w.Relaunch(Town(), Systems());
    }
    // Used for each launch, so system is set anew and points to the latest BuildingSystem.
    IslandWorld::Systems Systems() {
        return [this](engine::GameObject& state) {
            IslandWorld::Add<LighthouseSystem>(state);
            system = &IslandWorld::Add<BuildingSystem>(state);
            system->BuildingUpgradeEffect =
                engine::TemplateRef("Prefabs/Construction/BuildingUpgradeEffect");
        };
    }

    void Carry(int wood, int stone) {
        w.Record().Wood->Value = wood;
        w.Record().Stone->Value = stone;
        w.Game().Stack.assign(static_cast<std::size_t>(wood + stone), 1);
    }
    void Deliver() {
        w.scene().Module<engine::SignalHub>().Get<OnPutResourceForBuildingSignal>().Dispatch(
            engine::Ref<Building>(&Tower()));
    }
    Building& Tower() { return w.Get<Building>("Tower"); }
    // The tower is at level 1, so the repair is charged on step 0, the one that built it: index 0
    // is wood and 1 is stone.
    int Owed(std::size_t j) {
        return Tower()
            .BuildingUpgradsHolder()
            ->BuildingUpgrads[0]
            ->ResourceTypeForBuildingUpgrade[j]
            ->RepairResourceNeaded;
    }
    // The text of a price row, or "hidden".
    std::string Row(const char* row) {
        // Checks the row before its text, since a hidden row may still hold an old number.
        if (!w.Find(std::string("Tower/Panel/") + row + " Row").activeSelf()) return "hidden";
        return w.Get<engine::UiText>(std::string("Tower/Panel/") + row + " Row/Price").text;
    }
    std::size_t Flying() {
        std::size_t n = 0;
        for (const auto& [type, pool] : system->resourceTypesPool)
            n += std::count_if(pool.begin(), pool.end(),
                               [](const auto& o) { return o && o->activeSelf(); });
        return n;
    }
    // Counts idle pieces too, so 0 means that nothing has flown since the launch.
    std::size_t Made() {
        std::size_t n = 0;
        for (const auto& [type, pool] : system->resourceTypesPool)
            n += pool.size();
        return n;
    }

    IslandWorld w;
    BuildingSystem* system = nullptr;
};

}  // namespace

TEST(Repair, TheAmountsArePaidPieceByPieceAndHealthJumpsOnlyWithTheLast) {
    RepairWorld r(50);
    // ceiling(0.5 x 30 x 0.5) and ceiling(0.5 x 20 x 0.5)
    ASSERT_EQ(r.Owed(0), 8);
    ASSERT_EQ(r.Owed(1), 5);
    EXPECT_EQ(r.Row("Wood"), "8");
    EXPECT_EQ(r.Row("Stone"), "5");

    r.Carry(10, 5);
    const int pulses = r.w.world.haptics().pulseCount();
    r.Deliver();
    r.w.Step(3);
    EXPECT_EQ(r.w.Record().Wood->Value, 2) << "only what the repair needs";
    EXPECT_EQ(r.w.Record().Stone->Value, 0);
    EXPECT_EQ(r.w.Game().Stack.size(), 2u);
    EXPECT_EQ(r.Flying(), 13u);

    bool jumpedEarly = false;
    // Ends with the last landing, and the frame limit stops the loop if a piece never arrives.
    for (int frame = 0; frame < 80 && r.Flying() > 0; ++frame) {
        r.w.Step();
        // Any health other than 50 while wood or stone is still owed would mean a partial repair.
        if (r.Tower().Health != 50.0f && (r.Owed(0) != 0 || r.Owed(1) != 0)) jumpedEarly = true;
    }
    EXPECT_FALSE(jumpedEarly) << "health stays put while amounts are owed";
    EXPECT_EQ(r.Owed(0), 0);
    EXPECT_EQ(r.Owed(1), 0);
    EXPECT_EQ(r.Tower().Health, 100.0f);
    EXPECT_EQ(r.Tower().HealthMax, 100.0f);
    EXPECT_EQ(r.w.Record().BuildingUpgradeSaves[0]->Health, 100.0f);
    EXPECT_EQ(r.w.world.haptics().pulseCount(), pulses + 1);
    EXPECT_FALSE(r.system->resourceTransitions);
    // Whole again, the panel offers the next level's price.
    EXPECT_EQ(r.Row("Wood"), "40");
    // The second step costs 40 wood and no stone, so the stone row has to disappear.
    EXPECT_EQ(r.Row("Stone"), "hidden");
    EXPECT_NE(r.w.scene().FindByPath("Building Upgrade Effect"), nullptr);
}

TEST(Repair, WoodWithoutStoneLeavesTheStoneOwedUntilALaterRunPaysIt) {
    // Owes 8 wood and 5 stone. Bringing only the wood settles that part, hides its row and leaves
    // health at 50.
    RepairWorld r(50);
    r.Carry(8, 0);
    r.Deliver();
    r.w.StepSeconds(1.2f);
    EXPECT_EQ(r.Owed(0), 0);
    EXPECT_EQ(r.Owed(1), 5);
    EXPECT_EQ(r.Tower().Health, 50.0f);
    EXPECT_EQ(r.Row("Wood"), "hidden");
    EXPECT_EQ(r.Row("Stone"), "5");
    EXPECT_TRUE(r.w.Find("Tower/Panel").activeSelf());

    r.Carry(3, 5);
    r.Deliver();
    r.w.StepSeconds(1.2f);
    EXPECT_EQ(r.w.Record().Wood->Value, 3) << "the wood is paid already";
    EXPECT_EQ(r.Tower().Health, 100.0f);
}

TEST(Repair, NothingOwedFinishesAtOnceWithoutAFlight) {
    // With a share of 0 nothing is owed although half the health is missing. The request must
    // still restore it and use none of the carried resources.
    RepairWorld r(50, 0.0f);
    ASSERT_NE(r.Tower().Health, r.Tower().HealthMax);
    r.Carry(5, 5);
    r.Deliver();
    r.w.Step(3);
    EXPECT_EQ(r.Tower().Health, 100.0f);
    EXPECT_EQ(r.Made(), 0u);
    EXPECT_EQ(r.w.Record().Wood->Value, 5);
    EXPECT_FALSE(r.system->resourceTransitions);
}

TEST(Repair, ALostLighthouseRepairedLightsUpAgainAndStaysRepairedAfterARestart) {
    // All health is missing, so the full share is owed: 0.5 x 30 = 15 wood and 0.5 x 20 = 10
    // stone.
    RepairWorld r(0);
    r.w.StepSeconds(1.1f);
    ASSERT_FALSE(r.Tower().Activate);
    ASSERT_TRUE(r.w.Find("Tower/Broken").activeSelf());
    ASSERT_EQ(LighthouseLight::ZoneRadius(r.w.Get<Lighthouse>("Tower")), 0.0f);
    // Switched on by hand, so finding it off later shows that the repair clears it.
    r.w.Find("Tower/Smoke").SetActive(true);
    EXPECT_EQ(r.Row("Wood"), "15");
    EXPECT_EQ(r.Row("Stone"), "10");

    r.Carry(15, 10);
    r.Deliver();
    r.w.StepSeconds(1.2f);
    EXPECT_TRUE(r.Tower().Activate);
    EXPECT_TRUE(r.w.Find("Tower/Visual L1").activeSelf());
    EXPECT_FALSE(r.w.Find("Tower/Broken").activeSelf());
    EXPECT_FALSE(r.w.Find("Tower/Smoke").activeSelf());
    // The zone radius is checked only after this further wait.
    r.w.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(LighthouseLight::ZoneRadius(r.w.Get<Lighthouse>("Tower")), 7.5f)
        << "the zone of level 1 again";

    // The restored tower reads its health from the record, so this shows that the repair was
    // saved.
    r.w.Relaunch(Town(), r.Systems());
    EXPECT_EQ(r.Tower().Health, 100.0f);
    EXPECT_TRUE(r.Tower().Activate);
    EXPECT_FALSE(r.w.Find("Tower/Broken").activeSelf());
}

TEST(Repair, AHitDuringARepairResetsTheAmountsWhilePiecesInTheAirStillCountThemDown) {
    RepairWorld r(50);
    r.Carry(8, 5);
    r.Deliver();
    r.w.Step(3);
    ASSERT_EQ(r.Flying(), 13u);

    // A blow lands while the pieces are on their way, the way an attacker's does.
    r.Tower().Health = 40;
    SetRepairPrice(r.Tower(), 0.5f);
    r.system->UpdatePriceUI(r.Tower());
    EXPECT_EQ(r.Owed(0), 9) << "ceiling(0.5 x 30 x 0.6)";
    EXPECT_EQ(r.Owed(1), 6);

    // The 8 wood and 5 stone in the air count against the new amounts: 9 - 8 = 1 and 6 - 5 = 1.
    r.w.StepSeconds(1.2f);
    EXPECT_EQ(r.Owed(0), 1);
    EXPECT_EQ(r.Owed(1), 1);
    EXPECT_EQ(r.Tower().Health, 40.0f) << "not repaired: one of each still owed";

    r.Carry(1, 1);
    r.Deliver();
    r.w.StepSeconds(1.2f);
    EXPECT_EQ(r.Tower().Health, 100.0f);
}
