/*
 * Checks that a Level gathers its buildings, helpers and other objects from the scene when it
 * wakes, then numbers and tunes them. Two tests share one nested scene, whose authored IDs and
 * speeds differ from the expected results, so a value left untouched cannot pass for one the level
 * assigned. The last test uses a smaller scene with an animator and steps a frame before reading
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/PlayerData.h"
#include "data/support/WorldScene.h"
#include "data/units/EnemySpawner.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Building.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Level.h"
#include "data/world/Lighthouse.h"
#include "data/world/ResourceSpot.h"
#include "data/world/Trolley.h"
#include "data/world/UpgradeShop.h"

using world_test::WorldScene;

namespace {

// Buildings nested so that depth-first and breadth-first orders differ, an inactive building
// that must be skipped (its authored ID kept), and one of each other kind. The authored list
// names only the inactive building: the level collects its lists itself when it wakes.
constexpr const char* kLevel = R"({
  "name": "Island",
  "components": [{"type": "Level", "Player": {"path": "Hero"},
                  "Buildings": [{"path": "Ruin"}]}],
  "children": [
    {"name": "Hero", "components": [{"type": "Player"}]},
    {"name": "Farm", "components": [{"type": "Building", "BuildingUpgradsHolder": {"BuildID": 9}}],
     "children": [{"name": "Barn", "components": [{"type": "Building"}]}]},
    {"name": "Ruin", "active": false,
     "components": [{"type": "Building", "BuildingUpgradsHolder": {"BuildID": 7}},
                    {"type": "Helper"}, {"type": "ResourceSpot"}]},
    {"name": "Village", "children": [
      {"name": "House", "components": [{"type": "HelperBuilding"}]},
      {"name": "Worker A", "components": [
        {"type": "NavMeshAgent", "speed": 3.5},
        {"type": "UnitNavMesh", "Agent": {"path": "Village/Worker A"}},
        {"type": "Helper", "ID": 5, "MoveSpeed": 2.25, "MiningSpeed": 1.75,
         "UnitNavMesh": {"path": "Village/Worker A"}}]}]},
    {"name": "Beacon", "components": [{"type": "Building"}, {"type": "Lighthouse",
                                       "Building": {"path": "Beacon"}}]},
    {"name": "Shop", "components": [{"type": "Building"}, {"type": "UpgradeShop"}]},
    {"name": "Track", "components": [{"type": "TrolleyBuilding"}, {"type": "Trolley"}]},
    {"name": "Den", "components": [{"type": "EnemySpawner"}]},
    {"name": "Worker B", "components": [{"type": "Helper"}]},
    {"name": "Trees", "children": [{"name": "Oak", "components": [{"type": "ResourceSpot"}]},
                                   {"name": "Rock", "components": [{"type": "ResourceSpot"}]}]}
  ]})";

// Turns a list of references into object names, so one comparison covers membership, order and
// length. An unset reference becomes "<empty>" and shows up as a mismatch instead of being
// dereferenced.
template <class T>
std::vector<std::string> Names(const std::vector<engine::Ref<T>>& list) {
    std::vector<std::string> out;
    for (const auto& ref : list)
        out.push_back(ref ? ref->gameObject().name() : "<empty>");
    return out;
}

using Names_ = std::vector<std::string>;

}  // namespace

// The nesting makes the order visible: depth-first gives Farm, Barn, House, Beacon, Shop, Track,
// while breadth-first would give Farm, Beacon, Shop, Track, Barn, House. Ruin must be missing
// although the authored Buildings list names it.
TEST(LevelRegistry, CollectsEveryKindFromActiveObjectsDepthFirst) {
    WorldScene world;
    const Level& level = *world.Load(kLevel).GetComponent<Level>();

    EXPECT_EQ(level.Player()->gameObject().name(), "Hero");
    // A helper house, a trolley line and the buildings of a shop and a lighthouse are buildings.
    EXPECT_EQ(Names(level.Buildings()),
              (Names_{"Farm", "Barn", "House", "Beacon", "Shop", "Track"}));
    EXPECT_EQ(Names(level.Lighthouse()), Names_{"Beacon"});
    EXPECT_EQ(Names(level.EnemySpawners()), Names_{"Den"});
    EXPECT_EQ(Names(level.UpgradeShops()), Names_{"Shop"});
    EXPECT_EQ(Names(level.HelperBuildings()), Names_{"House"});
    // Worker A sits one level deeper, under Village, yet comes before Worker B because Village is
    // visited first. The Helper and ResourceSpot on the inactive Ruin must not appear in this list
    // or the next.
    EXPECT_EQ(Names(level.Helpers()), (Names_{"Worker A", "Worker B"}));
    EXPECT_EQ(Names(level.ResourceSpots()), (Names_{"Oak", "Rock"}));
    EXPECT_EQ(Names(level.Trolleys()), Names_{"Track"});
}

TEST(LevelRegistry, NumbersBuildingsAndHelpersByTheirIndex) {
    WorldScene world;
    engine::GameObject& root = world.Load(kLevel);
    const Level& level = *root.GetComponent<Level>();

    // IDs follow the position in the collected list, whatever was authored: Farm goes from 9 to 0,
    // Barn gets 1, and Track, the last, gets 5.
    for (std::size_t i = 0; i < level.Buildings().size(); ++i)
        EXPECT_EQ(level.Buildings()[i]->BuildingUpgradsHolder()->BuildID(), static_cast<int>(i))
            << level.Buildings()[i]->gameObject().name();
    // Ruin keeps its 7 because it was never collected, so it takes up no index and leaves no gap
    // in the numbering.
    EXPECT_EQ(root.FindChild("Ruin")->GetComponent<Building>()->BuildingUpgradsHolder()->BuildID(),
              7)
        << "an inactive building is not the registry's";

    // The size is asserted first because the lines below index the list directly.
    ASSERT_EQ(level.Helpers().size(), 2u);
    EXPECT_EQ(level.Helpers()[0]->ID, 0) << "the authored 5 gives way to the index";
    EXPECT_EQ(level.Helpers()[1]->ID, 1);
    // The agent was authored with 3.5 and the helper with 2.25, so reading 2.25 shows that the
    // helper's value replaced the agent's.
    EXPECT_FLOAT_EQ(level.Helpers()[0]->UnitNavMesh()->Agent()->speed, 2.25f)
        << "the agent walks at the helper's MoveSpeed";
}

TEST(LevelRegistry, GivesHelpersTheirMiningSpeedOnceTheirAnimatorsHaveWoken) {
    WorldScene world;
    engine::GameObject& root = world.Load(R"({
      "name": "Island", "components": [{"type": "Level"}],
      "children": [{"name": "Worker", "components": [
        {"type": "Animator", "controllerName": "Unit"},
        {"type": "UnitNavMesh", "Animator": {"path": "Worker"}},
        {"type": "Helper", "MiningSpeed": 1.75, "UnitNavMesh": {"path": "Worker"}}]}]})");
    // The animator is read after a frame has run, not straight after Load. Both parameters must
    // then hold the single authored MiningSpeed, 1.75.
    world.Step();

    const auto* animator = root.FindChild("Worker")->GetComponent<engine::Animator>();
    EXPECT_FLOAT_EQ(animator->GetFloat("Axe Speed"), 1.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Pick Speed"), 1.75f);
}
