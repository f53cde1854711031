/*
 * Launches a small level with two lighthouses and a house, then compares the building and
 * lighthouse sections of the debug dump with the expected JSON.
 */
#include <gtest/gtest.h>

#include "construction/BuildingSystem.h"
#include "construction/ConstructionDump.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/LighthousesDump.h"
#include "lighthouses/support/IslandJson.h"
#include "support/AreaDump.h"

using namespace island;

TEST(ConstructionDump, ListsBuildingsWithTheirKindStepAndTheLighthousesWithTheirLight) {
    IslandWorld w;
    w.Launch(LevelNode({PlayerNode(),
                        LighthouseNode("Tower", {4, 0, 8}, 1,
                                       {{{"Wood", 2}}, {{"Wood", 6}, {"Money", 3, 1}}}),
                        BuildingNode("House", {-10, 0, 0}, 0, {{{"Stone", 4}}}, "HelperBuilding"),
                        LighthouseNode("Dark", {40, 0, 0}, 0, {{{"Wood", 2}}})}),
             [](engine::GameObject& state) {
                 IslandWorld::Add<LighthouseSystem>(state);
                 IslandWorld::Add<BuildingSystem>(state);
             });
    w.StepSeconds(1.05f);
    nlohmann::json dump = testing_support::DumpOf(AddConstructionSections, w.scene());
    // Merges by top-level key, so both sections can be read from one object.
    dump.update(testing_support::DumpOf(AddLighthousesSections, w.scene()));

    const nlohmann::json tower = dump["Buildings"][0];
    EXPECT_EQ(tower["name"], "Tower");
    EXPECT_EQ(tower["kind"], "Lighthouse");
    EXPECT_EQ(tower["Level"], 1);
    // The zone lies 4 in front of the tower: z is 8 - 4 = 4.
    EXPECT_EQ(tower["position"], nlohmann::json({4, 0, 4})) << "where its zone is";
    // At level 1 the price is that of the second step. The third number in {"Money", 3, 1} is the
    // amount already paid, shown as Current.
    EXPECT_EQ(tower["Price"], nlohmann::json::parse(R"([
        {"ResourceType": "Wood", "ResourceCount": 6, "Current": 0, "RepairResourceNeaded": 0},
        {"ResourceType": "Money", "ResourceCount": 3, "Current": 1, "RepairResourceNeaded": 0}])"));
    EXPECT_EQ(dump["Buildings"][1]["kind"], "HelperBuilding");
    EXPECT_EQ(dump["Buildings"][1]["BuildID"], 1);

    // BuildID follows the order in the level: Tower 0, House 1, Dark 2. The unlit tower has radius
    // 0.
    EXPECT_EQ(dump["Lighthouses"], nlohmann::json::parse(R"([
        {"name": "Tower", "position": [4, 0, 8], "IsMain": false, "BuildID": 0, "level": 1,
         "radius": 7.5},
        {"name": "Dark", "position": [40, 0, 0], "IsMain": false, "BuildID": 2, "level": 0,
         "radius": 0}])"));
}
