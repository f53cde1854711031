// The game's own content: every file loads, the game starts with a level that keeps every rule,
// and the IDs saved games rely on stay where they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/check/ContentCheck.h"
#include "data/units/Helper.h"
#include "data/world/Building.h"
#include "data/world/Level.h"
#include "engine/core/GameObject.h"
#include "framework/boot/Bootstrap.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

namespace {

using testing_support::TestWorld;

// Saved games find buildings and helpers by their place in the level's lists: these orders may
// grow at the end but never change.
const std::vector<std::string> kBuildingsById = {
    "Lighthouse Main",  "Lighthouse Second", "Lighthouse Third", "Lighthouse Fourth",
    "Lighthouse Fifth", "Shop Main",         "Shop Second",      "House Main",
    "House Second",     "Trolley Line"};
// The position in the list is the expected ID, so "Helper Second" must have ID 2.
const std::vector<std::string> kHelpersById = {"Helper Main 1", "Helper Main 2", "Helper Second"};

// Pairs each building's ID with its object name, in the order of the level's list, so one
// comparison covers the ID, the name and the order.
std::vector<std::pair<int, std::string>> BuildingIds(const Level& level) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& building : level.Buildings())
        out.emplace_back(building->BuildingUpgradsHolder()->BuildID(),
                         building->gameObject().name());
    return out;
}

// The same for helpers, whose ID is a field of their own and not part of the upgrade data.
std::vector<std::pair<int, std::string>> HelperIds(const Level& level) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& helper : level.Helpers())
        out.emplace_back(helper->ID, helper->gameObject().name());
    return out;
}

TEST(GameContent, EveryFileLoads) {
    TestWorld world;
    const content_check::Report report = content_check::LoadEveryFile(world.resources);
    EXPECT_TRUE(report.ok()) << report.Text();
}

// Boots through the main scene as the game does, then checks the running scene and not a level
// instantiated by itself. The two ASSERTs come first so that a failed start is reported as such,
// before any rule is judged.
TEST(GameContent, StartedGameKeepsEveryRule) {
    TestWorld world;
    world.Instantiate("Scenes/Main");
    world.Step(2);
    ASSERT_NE(Corvel::Bootstrap::Instance(), nullptr);
    ASSERT_TRUE(Corvel::Bootstrap::Instance()->GameData()->Level) << "the game loaded no level";
    const content_check::Report report =
        content_check::CheckRunningGame(*world.scene, world.resources);
    EXPECT_TRUE(report.ok()) << report.Text();
}

TEST(GameContent, LevelFillsEveryRegistryList) {
    TestWorld world;
    const Level* level = world.Instantiate("Levels/Level 1").GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->Player());
    // Each size is kept with its list's name, so a failure in the loop says which list is empty.
    const std::pair<const char*, std::size_t> lists[] = {
        {"Buildings", level->Buildings().size()},
        {"Lighthouse", level->Lighthouse().size()},
        {"EnemySpawners", level->EnemySpawners().size()},
        {"UpgradeShops", level->UpgradeShops().size()},
        {"HelperBuildings", level->HelperBuildings().size()},
        {"Helpers", level->Helpers().size()},
        {"ResourceSpots", level->ResourceSpots().size()},
        {"Trolleys", level->Trolleys().size()}};
    for (const auto& [name, size] : lists)
        EXPECT_GT(size, 0u) << name;
    // The number of lighthouses is exact, while the limits below are minimums that let the level
    // gain houses and spawners.
    EXPECT_EQ(level->Lighthouse().size(), 5u);
    EXPECT_GE(level->HelperBuildings().size(), 2u);
    EXPECT_GE(level->EnemySpawners().size(), 10u);
}

// Two separate worlds load the same level, which would expose IDs that depend on anything left
// over from an earlier load. The first is then held against the fixed lists.
TEST(GameContent, IdsAreTheSameOnEveryLoadAndKeepTheirOrder) {
    TestWorld first;
    TestWorld second;
    const Level* a = first.Instantiate("Levels/Level 1").GetComponent<Level>();
    const Level* b = second.Instantiate("Levels/Level 1").GetComponent<Level>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(BuildingIds(*a), BuildingIds(*b));
    EXPECT_EQ(HelperIds(*a), HelperIds(*b));

    // At least as many, not equal: buildings added at the end are allowed. The ASSERT also keeps
    // the indexing below within the list.
    ASSERT_GE(a->Buildings().size(), kBuildingsById.size());
    // Both the ID and the name must fit the position, so entry 5 has to be 5 and "Shop Main".
    // Inserting a building in the middle shifts the later ones and fails here.
    for (std::size_t id = 0; id < kBuildingsById.size(); ++id)
        EXPECT_EQ(BuildingIds(*a)[id], std::make_pair(static_cast<int>(id), kBuildingsById[id]));
    ASSERT_GE(a->Helpers().size(), kHelpersById.size());
    for (std::size_t id = 0; id < kHelpersById.size(); ++id)
        EXPECT_EQ(HelperIds(*a)[id], std::make_pair(static_cast<int>(id), kHelpersById[id]));
}

}  // namespace

// Trees are dressed in foliage colours and rocks in greys, so that in every biome a glance tells
// what a spot gives.
TEST(GameContent, EachBiomeDressesItsTreesAndRocksSoTheyReadApart) {
    // Reads the JSON straight from the source tree without the engine's loaders. The path is
    // joined by literal concatenation, so LK_SOURCE_DIR must be a string literal.
    const auto read = [](const std::string& file) {
        return nlohmann::json::parse(std::ifstream(std::string(LK_SOURCE_DIR "/content/") + file));
    };
    const nlohmann::json systems = read("Systems/Lighthouses.json");
    nlohmann::json biomes;
    // Searches only the direct children of the system file; a child without components yields an
    // empty array and is passed over.
    for (const auto& system : systems["children"])
        for (const auto& component : system.value("components", nlohmann::json::array()))
            if (component["type"] == "BiomeSystem") biomes = component;
    // A json value that was never assigned is null, so this fails when no BiomeSystem was found.
    ASSERT_TRUE(biomes.is_object());
    // Follows the field to the material it names and returns that colour's saturation, the spread
    // of the channels divided by the highest. For example 0.2, 0.6, 0.3 gives 0.4 / 0.6, about
    // 0.67, while 0.5, 0.5, 0.45 gives 0.1. Black returns 0 instead of dividing by zero.
    const auto saturation = [&](const std::string& field) {
        const nlohmann::json colour =
            read("Materials/" + biomes[field].get<std::string>() + ".json")["color"];
        const float r = colour[0], g = colour[1], b = colour[2];
        const float high = std::max({r, g, b}), low = std::min({r, g, b});
        return high > 0.0f ? (high - low) / high : 0.0f;
    };
    for (const char* biome : {"Desert", "Toxic", "Cave"}) {
        SCOPED_TRACE(biome);
        // Field names are put together from the biome, as in DesertBiomeWood, so a new biome in
        // the list needs both fields.
        const std::string wood = std::string(biome) + "BiomeWood";
        const std::string stone = std::string(biome) + "BiomeStone";
        // Compares the material names; the colours are judged next.
        EXPECT_NE(biomes[wood], biomes[stone]);
        // The two limits leave a gap from 0.25 to 0.45 that suits neither, which keeps wood and
        // stone clearly apart.
        EXPECT_GE(saturation(wood), 0.45f) << biomes[wood] << " does not read as foliage";
        EXPECT_LE(saturation(stone), 0.25f) << biomes[stone] << " does not read as stone";
    }
}
