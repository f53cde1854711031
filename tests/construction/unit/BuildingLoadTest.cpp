/*
 * Checks what buildings look like right after a level loads, on a first launch and on a relaunch
 * from a changed record. The tests launch a small JSON level with the light and construction
 * systems, edit the record in memory where a saved state is needed, relaunch, and then read
 * components, active flags and price texts. The cases cover authored levels, restored progress,
 * repair prices and houses whose price depends on light.
 */
#include <gtest/gtest.h>

#include <string>

#include "construction/BuildingSystem.h"
#include "data/world/Building.h"
#include "data/world/BuildingUpgradeUICanvas.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Lighthouse.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "lighthouses/LighthouseLight.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

void LightAndConstruction(engine::GameObject& state) {
    // Keeps the order of the game's template, light before construction.
    IslandWorld::Add<LighthouseSystem>(state);
    IslandWorld::Add<BuildingSystem>(state);
}

// The text a price row shows, or "hidden".
std::string Row(IslandWorld& w, const std::string& building, const char* row) {
    // Looks at the row's own flag, so a row under a hidden panel still reads as its text.
    engine::GameObject& object = w.Find(building + "/Panel/" + row + " Row");
    if (!object.activeSelf()) return "hidden";
    return w.Get<engine::UiText>(building + "/Panel/" + row + " Row/Price").text;
}

bool Shown(IslandWorld& w, const std::string& path) {
    return w.Find(path).activeSelf();
}

// Building 0 unbuilt with two steps, building 1 authored at level 1 of two, building 2 a
// lighthouse at level 1 of three.
Json Town() {
    // The order of the nodes fixes the indexes used on the record. A third number in a price is
    // the amount already delivered, so the Farm's stone, 3 of 3, is paid from the start.
    return LevelNode(
        {PlayerNode(),
         BuildingNode("Farm", {-20, 0, 0}, 0, {{{"Wood", 5}, {"Stone", 3, 3}}, {{"Wood", 7}}}),
         BuildingNode("Mill", {-20, 0, 20}, 1, {{{"Wood", 2}}, {{"Wood", 7}, {"Stone", 4}}}),
         LighthouseNode("Tower", {20, 0, 0}, 1, WoodSteps(3))});
}

}  // namespace

TEST(BuildingLoading, AFirstLaunchStartsEveryBuildingAtItsAuthoredLevelAndSavesOnce) {
    IslandWorld w;
    w.Launch(Town(), LightAndConstruction);
    EXPECT_EQ(w.saves, 1);

    auto& farm = w.Get<Building>("Farm");
    auto& mill = w.Get<Building>("Mill");
    // The Farm follows the same rule as the Mill below, 100 + 50 x 0.
    EXPECT_EQ(farm.Health, 100.0f);
    EXPECT_EQ(farm.HealthMax, 100.0f);
    EXPECT_EQ(mill.Health, 150.0f) << "100 + 50 x level 1";
    EXPECT_EQ(mill.HealthMax, 150.0f);
    EXPECT_EQ(mill.BuildingUpgradsHolder()->BuildingUpgradeLevelSave->Health, 150.0f);
    // The record holds the buildings' own holders themselves.
    ASSERT_EQ(w.Record().BuildingUpgradsHolders.size(), 3u);
    // Compares the holders themselves and not their contents: after a first launch, a change made
    // through the building is also a change of the record.
    EXPECT_EQ(w.Record().BuildingUpgradsHolders[1], mill.BuildingUpgradsHolder());
    EXPECT_EQ(w.Record().BuildingUpgradeSaves[1],
              mill.BuildingUpgradsHolder()->BuildingUpgradeLevelSave);

    EXPECT_FALSE(farm.Activate);
    EXPECT_TRUE(Shown(w, "Farm/Site")) << "unbuilt: the construction site";
    EXPECT_TRUE(mill.Activate);
    EXPECT_FALSE(Shown(w, "Mill/Site"));
    EXPECT_TRUE(Shown(w, "Mill/Visual L1"));

    EXPECT_EQ(Row(w, "Farm", "Wood"), "5");
    EXPECT_EQ(Row(w, "Farm", "Stone"), "hidden") << "nothing left to pay";
    EXPECT_EQ(Row(w, "Farm", "Money"), "hidden") << "not in the step: as authored";
    // At level 1 the Mill asks for its second step, so the 2 wood of the first no longer show.
    EXPECT_EQ(Row(w, "Mill", "Wood"), "7");
    EXPECT_EQ(Row(w, "Mill", "Stone"), "4");
    // Icons are set on hidden rows too, as stone and money prove here.
    EXPECT_EQ(w.Get<engine::UiImage>("Farm/Panel/Wood Row/Icon").sprite, "log");
    EXPECT_EQ(w.Get<engine::UiImage>("Farm/Panel/Stone Row/Icon").sprite, "rock");
    EXPECT_EQ(w.Get<engine::UiImage>("Farm/Panel/Money Row/Icon").sprite, "coin");
}

TEST(BuildingLoading, ALaterLaunchRestoresLevelsHealthAndDeliveredAmounts) {
    IslandWorld w;
    w.Launch(Town(), LightAndConstruction);
    auto& record = w.Record();
    record.BuildingUpgradeSaves[0]->Level = 0;
    record.BuildingUpgradsHolders[0]
        ->BuildingUpgrads[0]
        ->ResourceTypeForBuildingUpgrade[0]
        ->Current = 4;
    record.BuildingUpgradeSaves[1]->Level = 7;  // above its two steps
    // Full health for that level, 100 + 50 x 7. Less would leave something to repair, and the
    // check for a hidden panel would no longer fit.
    record.BuildingUpgradeSaves[1]->Health = 450;
    // Level and health are separate: the Tower keeps level 2 but has no health, so it must show
    // its broken form and not Visual L2.
    record.BuildingUpgradeSaves[2]->Level = 2;
    record.BuildingUpgradeSaves[2]->Health = 0;  // a lost lighthouse

    w.Relaunch(Town(), LightAndConstruction);
    EXPECT_EQ(w.saves, 0) << "nothing to write on a later launch";

    auto& farm = w.Get<Building>("Farm");
    EXPECT_NE(w.Record().BuildingUpgradsHolders[0], farm.BuildingUpgradsHolder())
        << "after a load the two copies are separate";
    EXPECT_FALSE(farm.Activate);
    EXPECT_TRUE(Shown(w, "Farm/Site"));
    EXPECT_EQ(farm.BuildingUpgradsHolder()
                  ->BuildingUpgrads[0]
                  ->ResourceTypeForBuildingUpgrade[0]
                  ->Current,
              4);
    // 5 wood less the 4 delivered.
    EXPECT_EQ(Row(w, "Farm", "Wood"), "1");

    auto& mill = w.Get<Building>("Mill");
    EXPECT_TRUE(mill.AllBuildingPartCompleted);
    EXPECT_EQ(mill.HealthMax, 100.0f + 50.0f * 7);
    // Level 7 has no visual of its own, so the choice stops at L2, while HealthMax above still
    // counts all 7 levels.
    EXPECT_TRUE(Shown(w, "Mill/Visual L2")) << "the last visual";
    EXPECT_FALSE(Shown(w, "Mill/Visual L1"));
    EXPECT_FALSE(Shown(w, "Mill/Panel")) << "finished and whole";

    auto& tower = w.Get<Building>("Tower");
    EXPECT_FALSE(tower.Activate);
    EXPECT_TRUE(Shown(w, "Tower/Broken"));
    EXPECT_FALSE(Shown(w, "Tower/Visual L2"));
    // Runs well past the first frame, so a light that starts at zero and then grows would be
    // caught.
    w.StepSeconds(1.1f);
    EXPECT_EQ(w.scene().Module<engine::GraphicsModule>().globals().getFloat("_Radius3"), 0.0f)
        << "it starts dark";
    EXPECT_EQ(w.Find("Tower/Light").transform().localScale(), engine::Vec3(0.0f));
}

TEST(BuildingLoading, ADamagedBuildingShowsItsRepairAmountsRoundedUp) {
    // The step being repaired takes wood and stone; the next one wood and coins.
    const Json level = LevelNode(
        {PlayerNode(), BuildingNode("Mill", {0, 0, 0}, 1,
                                    {{{"Wood", 7}, {"Stone", 4}}, {{"Wood", 9}, {"Money", 20}}})});
    IslandWorld w;
    w.Launch(level, LightAndConstruction);
    // Undamaged, the Mill asks for its next step, 9 wood and 20 coins. Seeing the coins first
    // gives their absence after the damage a meaning.
    ASSERT_EQ(Row(w, "Mill", "Money"), "20");
    // A third of the health is left, so two thirds of the full repair price is due.
    w.Record().BuildingUpgradeSaves[0]->Health = 50;  // of 150

    w.Relaunch(level, LightAndConstruction);
    // ceiling(0.5 x 7 x (1 - 50 / 150)) = 3 and ceiling(0.5 x 4 x 2 / 3) = 2
    EXPECT_EQ(Row(w, "Mill", "Wood"), "3");
    // The repair draws on the step that built the present level, so stone appears although the
    // next step asks for none.
    EXPECT_EQ(Row(w, "Mill", "Stone"), "2");
    EXPECT_EQ(Row(w, "Mill", "Money"), "hidden") << "the repair takes no coins";
    EXPECT_TRUE(Shown(w, "Mill/Panel"));
}

TEST(BuildingLoading, AHelperHouseShowsItsPriceOnlyInTheLight) {
    auto house = [](const std::string& name, engine::Vec3 at) {
        // The label is wired by path into components[0], so the building component must come first
        // in the node, and the path must start with the node's own name.
        Json node = BuildingNode(name, at, 0, WoodSteps(1), "HelperBuilding");
        node["components"][0]["HelpersCapacityUI"] = Path(name + "/Label");
        node["children"].push_back(Node("Label"));
        return node;
    };
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode(), LighthouseNode("Tower", {0, 0, 0}, 1, WoodSteps(2)),
                        house("Lit House", {0, 0, 5}), house("Dark House", {0, 0, 30})}),
             LightAndConstruction);
    // The Tower stands at the origin, which puts the houses 5 and 30 units away, one inside its
    // light at level 1 and one outside.
    w.Step();
    EXPECT_TRUE(Shown(w, "Lit House/Panel"));
    EXPECT_FALSE(Shown(w, "Dark House/Panel"));
    EXPECT_TRUE(Shown(w, "Lit House/Label")) << "no helper yet";

    // Set straight on the component; the label follows in the next step.
    w.Get<HelperBuilding>("Lit House").HasHelper = true;
    w.Step();
    EXPECT_FALSE(Shown(w, "Lit House/Label"));
}
