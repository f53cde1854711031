// The content rules on a small fixture: clean it passes, broken in one place it reports that
// place and only that kind of fault.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/FixtureContent.h"
#include "data/GameConfig.h"
#include "data/check/ContentCheck.h"
#include "data/world/Level.h"
#include "engine/nav/NavBuildInput.h"
#include "support/TestWorld.h"

namespace {

using content_check::Report;
using content_test::Child;
using content_test::Component;
using content_test::FixtureCopy;
using engine::Json;

// A small copy of the game's content is made for each test, broken in one place and run through
// the content checker, which has to report that fault and nothing else. The level and config cases
// are rows of one table type, Case, split over two suites that differ only in the check they run.
// Order matters in every broken case: the copy is edited first and a TestWorld is opened on its
// root afterwards, so the loaders read the changed JSON. ExpectOnly then holds each violation
// against the row. The clean test is the baseline that gives the broken cases their meaning.
constexpr const char* kLevelFile = "Levels/Level 1.json";
constexpr const char* kConfigFile = "Config/GameConfig.json";
constexpr const char* kEnemyFile = "Prefabs/Enemy.json";

// Opens a new world on the copy's root, so edits made before the call are what gets loaded. The
// asset is named without its extension, while the checker is handed the full file name that the
// tests later compare with the violation's file. The report is returned by value because the
// world, and the level in it, end with this function.
Report CheckLevelIn(const FixtureCopy& copy) {
    testing_support::TestWorld world(copy.root());
    const Level* level = world.Instantiate("Levels/Level 1").GetComponent<Level>();
    EXPECT_NE(level, nullptr);
    // EXPECT_NE records the failure but carries on, and the ASSERT macros cannot be used in a
    // function that returns a value, so a missing Level needs its own branch before the
    // dereference.
    return level ? content_check::CheckLevel(*level, world.resources, kLevelFile) : Report{};
}

// The config is loaded as an asset, with no object instantiated. The checker gets the resources as
// well because some config rules follow a reference, such as a prefab path that has to load.
Report CheckConfigIn(const FixtureCopy& copy) {
    testing_support::TestWorld world(copy.root());
    auto config = world.resources.LoadAsset<Corvel::GameConfig>("Config/GameConfig");
    return content_check::CheckConfig(*config, world.resources, kConfigFile);
}

// Every violation names the expected place and says the expected thing.
void ExpectOnly(const Report& report, const std::string& file, const std::string& place,
                const std::string& words) {
    // Without this stop an empty violation list would pass, since the loop below would compare
    // nothing.
    ASSERT_FALSE(report.ok()) << "nothing reported; expected: " << words;
    // The number of violations is left open, but each one has to match. An edit that also trips a
    // second rule fails here, so a new case must break exactly one thing.
    for (const auto& v : report.violations) {
        EXPECT_EQ(v.file, file) << report.Text();
        EXPECT_EQ(v.place, place) << report.Text();
        // The words are searched for inside the message, so a row quotes only the part that
        // identifies the rule; file and place are compared whole.
        EXPECT_NE(v.message.find(words), std::string::npos) << report.Text();
    }
}

TEST(FixtureContent, CleanFixturePassesEveryRule) {
    FixtureCopy copy;
    // The text after << is evaluated only when the expectation fails, so the second check, with
    // its own new world, costs nothing on a passing run.
    EXPECT_TRUE(CheckLevelIn(copy).ok()) << CheckLevelIn(copy).Text();
    EXPECT_TRUE(CheckConfigIn(copy).ok()) << CheckConfigIn(copy).Text();
    testing_support::TestWorld world(copy.root());
    const Report files = content_check::LoadEveryFile(world.resources);
    EXPECT_TRUE(files.ok()) << files.Text();
}

// One row of either suite. The file that is edited and the file that is reported are separate
// fields because a fault can surface elsewhere: breaking Prefabs/Enemy.json is reported in the
// level, at the spawner.
struct Case {
    const char* name;
    const char* file;  // the fixture file broken
    // Receives the file's JSON by reference and changes it in place; a lambda that worked on a
    // copy would leave the fixture whole and the test would fail with nothing reported.
    std::function<void(Json&)> breakIt;
    const char* reportedIn;  // the file the violation names
    const char* place;
    const char* words;
};

// GoogleTest finds this overload through the namespace of Case, so it has to stay beside the type.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Level and config cases need separate fixture classes although both are empty: a TEST_P body runs
// for every row instantiated on its class, so sharing one would send config rows through the level
// check.
class BrokenLevel : public testing::TestWithParam<Case> {};

// The copy is local to the test, so every row starts again from the unbroken fixture.
TEST_P(BrokenLevel, ReportsThePlaceAndTheRule) {
    const Case& c = GetParam();
    FixtureCopy copy;
    copy.Edit(c.file, c.breakIt);
    ExpectOnly(CheckLevelIn(copy), c.reportedIn, c.place, c.words);
}

// Adds 25 trigger spheres in a 5 by 5 grid with a step of 2: around 20, 20 the centres run from 16
// to 24 on both axes. With radius 1, neighbours in a row just touch, and the middle of four
// spheres, about 1.41 from each centre, stays open.
void AddHotTriggersAround(Json& level, float cx, float cz) {
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            Child(level, "Hot Triggers")["children"].push_back(
                {{"name", "Hot Trigger"},
                 {"position", {cx + 2.0f * i, 0, cz + 2.0f * j}},
                 {"components",
                  {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.0}}}}});
}

// Each row's name becomes part of the test's name through the lambda at the end, so it must be
// unique and hold only letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenLevel,
    testing::Values(
        Case{"SpotWithTooFewPieces", kLevelFile,
             [](Json& l) { Component(Child(l, "Tree"), "ResourceSpot")["SpotMaxValue"] = 3; },
             kLevelFile, "Tree", "2 pieces for SpotMaxValue 3"},
        Case{"PanelRowsOutOfOrder", kLevelFile,
             [](Json& l) {
                 // This has to be a reference, or the swap would reorder a local copy and leave
                 // the level as it was.
                 auto& rows = Component(Child(l, "Buildings/Lighthouse/Panel"),
                                        "BuildingUpgradeUICanvas")["ResourcePriceUIPrefabs"];
                 // Swapping keeps the number of rows, so only the order rule can answer; the count
                 // has its own case next.
                 std::swap(rows[0], rows[1]);
             },
             kLevelFile, "Buildings/Lighthouse", "wood, stone and coins in that order"},
        Case{"PanelWithTwoRows", kLevelFile,
             [](Json& l) {
                 // Removes the third row, which leaves the two that the message counts.
                 Component(Child(l, "Buildings/Shop/Panel"),
                           "BuildingUpgradeUICanvas")["ResourcePriceUIPrefabs"]
                     .erase(2);
             },
             kLevelFile, "Buildings/Shop", "has 2 rows"},
        Case{"NoMainLighthouse", kLevelFile,
             [](Json& l) {
                 // The place is the level's list and not one building, because with no main
                 // lighthouse there is no single object to blame.
                 Component(Child(l, "Buildings/Lighthouse"), "Lighthouse")["IsMain"] = false;
             },
             kLevelFile, "Level/Lighthouse", "0 lighthouses are IsMain"},
        Case{"TwoMainLighthouses", kLevelFile,
             [](Json& l) {
                 // Copied by value before it is appended to the same children array, whose growth
                 // could move the original. The copy keeps IsMain set, which takes the count from
                 // 1 to 2.
                 Json second = Child(l, "Buildings/Lighthouse");
                 second["name"] = "Lighthouse Two";
                 second["position"] = {0, 0, -6};
                 Child(l, "Buildings")["children"].push_back(second);
             },
             kLevelFile, "Level/Lighthouse", "2 lighthouses are IsMain"},
        Case{"MainLighthouseUnbuilt", kLevelFile,
             [](Json& l) {
                 // The level sits deep in the building's saved upgrade data; 0 there means not
                 // built yet.
                 Component(
                     Child(l, "Buildings/Lighthouse"),
                     "Building")["BuildingUpgradsHolder"]["BuildingUpgradeLevelSave"]["Level"] = 0;
             },
             kLevelFile, "Buildings/Lighthouse", "must start built"},
        Case{"PlayerStartsInTheDark", kLevelFile,
             [](Json& l) {
                 Child(l, "Player")["position"] = {0, 0, 12};
             },
             kLevelFile, "Player", "outside its light"},
        Case{"HotTriggersCoverThePatrol", kLevelFile,
             [](Json& l) { AddHotTriggersAround(l, 20, 20); }, kLevelFile, "Spawner",
             "of its patrol square"},
        Case{"PatrolIntoALightThatLeavesTheSpawnerStanding", kLevelFile,
             [](Json& l) {
                 // The expected words end before the level number, so the row does not depend on
                 // which light level the patrol reaches first.
                 Child(l, "Spawner")["position"] = {14, 0, 0};
             },
             kLevelFile, "Spawner", "reaches into the light of 'Lighthouse' at level"},
        Case{"PatrolOffTheIsland", kLevelFile,
             [](Json& l) {
                 // Expects the same phrase as HotTriggersCoverThePatrol, but gets there by moving
                 // the spawner instead of covering the ground around it.
                 Child(l, "Spawner")["position"] = {34, 0, 34};
             },
             kLevelFile, "Spawner", "of its patrol square"},
        Case{"ToolPackMissingATier", kLevelFile,
             [](Json& l) {
                 // Index 4 is the fifth holder, so four remain. The edit is made on the Axe
                 // object, while the report names the Player and its AxeHolder.
                 Component(Child(l, "Player/Model/Axe"), "ToolPack")["ToolHolders"].erase(4);
             },
             kLevelFile, "Player", "AxeHolder has 4 holders"},
        Case{"HouseOutsideItsLight", kLevelFile,
             [](Json& l) {
                 Child(l, "Buildings/House")["position"] = {-16, 0, -16};
             },
             kLevelFile, "Buildings/House", "outside the first-level light"},
        Case{"HelperThatCannotMine", kLevelFile,
             [](Json& l) { Component(Child(l, "Helper"), "Helper")["MiningSpeed"] = 0; },
             kLevelFile, "Helper", "MiningSpeed must be above 0"},
        Case{"LightZoneNotHalfAUnit", kLevelFile,
             [](Json& l) {
                 // The collider belongs to a child, but the violation names the building above it.
                 Component(Child(l, "Buildings/Lighthouse/Light Zone"),
                           "SphereCollider")["radius"] = 1;
             },
             kLevelFile, "Buildings/Lighthouse", "radius 0.5"},
        Case{"NoSpawner", kLevelFile, [](Json& l) { content_test::RemoveChild(l, "Spawner"); },
             kLevelFile, "Level/EnemySpawners", "the level has none"},
        Case{"NoTutorial", kLevelFile, [](Json& l) { content_test::RemoveChild(l, "Tutorial"); },
             kLevelFile, "Level 1", "no active Tutorial"},
        Case{"InactiveTutorial", kLevelFile,
             [](Json& l) { Child(l, "Tutorial")["active"] = false; }, kLevelFile, "Level 1",
             "no active Tutorial"},
        Case{"TwoTutorials", kLevelFile,
             [](Json& l) {
                 Json second = Child(l, "Tutorial");
                 // The expected place depends on this name: the checker accepts the first active
                 // tutorial and reports the second, which could not be told apart under the same
                 // name.
                 second["name"] = "Tutorial Two";
                 l["children"].push_back(second);
             },
             kLevelFile, "Tutorial Two", "a second active Tutorial"},
        Case{"TutorialWithoutThirdLighthouse", kLevelFile,
             [](Json& l) { Component(Child(l, "Tutorial"), "Tutorial").erase("LighthouseThrew"); },
             kLevelFile, "Tutorial", "Tutorial.LighthouseThrew is empty"},
        Case{"GroundPointerWithoutPlayer", kLevelFile,
             [](Json& l) {
                 // Erasing the key leaves the reference unset, which the rule reports as empty.
                 Component(Child(l, "Tutorial/Pointer"), "HorizontalTutorArrow").erase("Player");
             },
             kLevelFile, "Tutorial/Pointer", "HorizontalTutorArrow.Player is empty"},
        Case{"EnemyBodyWithoutStrike", kEnemyFile,
             [](Json& e) {
                 // Only the enemy prefab is changed; the rule reaches it through the spawner, so
                 // the spawner in the level is what gets named.
                 content_test::RemoveComponent(Child(e, "Body"), "EnemyAttackAnimationListener");
             },
             kLevelFile, "Spawner", "has no EnemyAttackAnimationListener"},
        Case{"MoreObstaclesThanTheNavmeshHolds", kLevelFile,
             [](Json& l) {
                 Json pebbles = {{"name", "Pebbles"}, {"children", Json::array()}};
                 // The <= adds one more than the limit, so the pebbles alone exceed it whatever
                 // else the level holds: a limit of 3 would give 4 pebbles. Using the engine's
                 // constant keeps the case valid when the limit changes.
                 for (int i = 0; i <= engine::kMaxLevelObstacles; ++i)
                     pebbles["children"].push_back(
                         {{"name", "Pebble"}, {"components", {{{"type", "NavMeshObstacle"}}}}});
                 l["children"].push_back(pebbles);
             },
             kLevelFile, "Level", "more than the navmesh holds"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Holds the rows that are judged by the config check.
class BrokenConfig : public testing::TestWithParam<Case> {};

TEST_P(BrokenConfig, ReportsTheFieldAndTheRule) {
    const Case& c = GetParam();
    FixtureCopy copy;
    copy.Edit(c.file, c.breakIt);
    ExpectOnly(CheckConfigIn(copy), c.reportedIn, c.place, c.words);
}

// Two rows here also show faults crossing files or kinds. PackCollectableInFlight edits the pack
// prefab but is reported at the config's Backpack field, and CoinTemplateIsWood points at a prefab
// that does load, so the kind rule answers and not the loading rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenConfig,
    testing::Values(Case{"FourteenQuests", kConfigFile, [](Json& c) { c["QuestSave"].erase(14); },
                         kConfigFile, "QuestSave", "at least 15"},
                    Case{"QuestOfNoKind", kConfigFile,
                         [](Json& c) {
                             Json extra = c["QuestSave"][0];
                             // The fixture's quests fill positions 0 to 14, so the extra one lands
                             // at 15. Keeping the copied Index of 0 would also break the rule that
                             // Index is the position, and ExpectOnly would reject that second
                             // fault.
                             extra["Index"] = 15;
                             c["QuestSave"].push_back(extra);
                         },
                         kConfigFile, "QuestSave/15", "nothing would ever credit it"},
                    Case{"QuestOutOfPlace", kConfigFile,
                         [](Json& c) { c["QuestSave"][3]["Index"] = 4; }, kConfigFile,
                         "QuestSave/3", "Index is its position"},
                    Case{"QuestWithoutDescription", kConfigFile,
                         [](Json& c) { c["QuestSave"][0]["PreDiscription"] = ""; }, kConfigFile,
                         "QuestSave/0", "PreDiscription is empty"},
                    Case{"EmptyWave", kConfigFile, [](Json& c) { c["EnemiesInAttackEvent"] = 0; },
                         kConfigFile, "EnemiesInAttackEvent", "first wave enemy"},
                    Case{"FrozenAxe", kConfigFile, [](Json& c) { c["AxeBaseEffect"] = 0; },
                         kConfigFile, "AxeBaseEffect", "chop animation's speed"},
                    Case{"MissingCoinTemplate", kConfigFile,
                         [](Json& c) { c["DollarPickUpPrefab"] = "Prefabs/Missing"; }, kConfigFile,
                         "DollarPickUpPrefab", "does not load"},
                    Case{"CoinTemplateIsWood", kConfigFile,
                         [](Json& c) { c["DollarPickUpPrefab"] = "Prefabs/Piece"; }, kConfigFile,
                         "DollarPickUpPrefab", "is Wood, expected Money"},
                    Case{"PackCollectableInFlight", "Prefabs/Pack.json",
                         [](Json& p) { p["components"][1]["enabled"] = true; }, kConfigFile,
                         "Backpack", "must start switched off"},
                    Case{"UnknownIcon", kConfigFile, [](Json& c) { c["WoodIcon"] = "leaf"; },
                         kConfigFile, "WoodIcon", "not one of the drawn sprites"},
                    Case{"LevelWithoutFile", kConfigFile, [](Json& c) { c["MaximumLevel"] = 2; },
                         kConfigFile, "MaximumLevel", "level 2 has no file"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A key that no component field claims is a fault in itself, and the loader has to say where it
// stands.
TEST(FixtureContent, LoadingEveryFileNamesTheBrokenFileAndPath) {
    FixtureCopy copy;
    copy.Edit("Prefabs/Tool.json", [](Json& t) { t["components"][0]["Bogus"] = 1; });
    testing_support::TestWorld world(copy.root());
    const Report report = content_check::LoadEveryFile(world.resources);
    // Exactly one violation shows that the other files still load. It is an ASSERT because the
    // next line reads the first element.
    ASSERT_EQ(report.violations.size(), 1u) << report.Text();
    const std::string text = report.violations[0].Text();
    EXPECT_NE(text.find("Prefabs/Tool.json"), std::string::npos) << text;
    // The path walks down the JSON: the components array, its element 0, then the key.
    EXPECT_NE(text.find("/components/0/Bogus"), std::string::npos) << text;
}

}  // namespace
