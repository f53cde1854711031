/*
 * Pins the values that world components hold when a record leaves their fields out. Each component
 * is loaded from a record with nothing but its type, written back through RecordWriter in Dump
 * mode and compared by field name. A second test does the same for the holder that a Level gives
 * its buildings.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/support/WorldScene.h"
#include "engine/content/RecordWriter.h"

using world_test::WorldScene;

// The values an entity has when the content does not set them, read back by field name as the
// state dump and the loader see them.
TEST(WorldTypes, UnsetFieldsKeepTheGamesDefaults) {
    struct Case {
        const char* type;
        const char* field;
        engine::Json expected;
    };
    // Field names are lookup keys and must match the registered spelling exactly, odd ones
    // included. Numbers are compared exactly too: 0.05 matches the double 0.05, while a 0.05f
    // merely widened to double would differ.
    const Case cases[] = {
        {"EnemySpawner", "MaxEnemiesCount", 3},
        {"EnemySpawner", "DarnkensEnemies", engine::Json::array()},
        {"Helper", "HelperState", "WaitInvate"},
        {"Lighthouse", "radius", 1.0},
        {"Lighthouse", "radiusMupliply", 5.0},
        {"Lighthouse", "radiusOrigin", 10.0},
        {"ShakeRotater", "shakeVec", {0.0, 0.0, 0.5}},
        {"SideArrowScreen", "hideIfOnScreen", true},
        {"SideArrowScreen", "treshold", 0.05},
        {"SideArrowScreen", "arrowImageAngle", 180.0},
        {"SideArrowScreen", "work", true},
        {"SideArrowScreen", "active", true},
        {"Player", "InSafeZone", false},
        {"Damageble", "TeamType", "PlayerTeam"},
        {"HorizontalTutorArrow", "DistanceHide", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        WorldScene world;
        engine::GameObject& object = world.Load(std::string(R"({"name": "X", "components": [)") +
                                                R"({"type": ")" + c.type + R"("}]})");
        const engine::Json written = engine::RecordWriter(world.registry, engine::JsonMode::Dump)
                                         .WriteComponent(*object.components().front());
        // A field that is not written stops the test here, before the lookup below; the remaining
        // cases are then not run.
        ASSERT_TRUE(written.contains(c.field));
        EXPECT_EQ(written[c.field], c.expected);
    }
}

// Farm leaves the holder out and Mill sets it to null. Mill is the second building under the
// level, so its index, and with it the expected BuildID, is 1.
TEST(WorldTypes, ABuildingAuthoredWithoutAHolderStillGetsItsIdAndLevelSave) {
    WorldScene world;
    engine::GameObject& level = world.Load(R"({"name": "Island", "components": [{"type": "Level"}],
        "children": [{"name": "Farm", "components": [{"type": "Building"}]},
                     {"name": "Mill", "components": [
                       {"type": "Building", "BuildingUpgradsHolder": null}]}]})");
    const engine::Json written =
        engine::RecordWriter(world.registry, engine::JsonMode::Dump)
            .WriteComponent(*level.FindChild("Mill")->components().front());
    EXPECT_EQ(written["BuildingUpgradsHolder"]["BuildID"], 1);
    EXPECT_EQ(written["BuildingUpgradsHolder"]["BuildingUpgradeLevelSave"]["Level"], 0);
}
