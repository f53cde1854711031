/*
 * Checks that BiomeSystem gives the pieces of a resource spot the material that belongs to the
 * spot's biome and resource. The test registers six materials, builds one spot for each pairing of
 * three biomes and two resources, names the materials in the system's fields, and reads the
 * renderers after the launch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "lighthouses/BiomeSystem.h"
#include "lighthouses/support/IslandJson.h"

using namespace island;

namespace {

// Each name is expected in exactly one case, so two swapped materials cannot go unnoticed.
const char* kMaterials[] = {"DW", "DS", "TW", "TS", "CW", "CS"};

// A spot whose first piece wears a material with a dressed child and a bare one, and whose
// second piece has no renderer of its own (its child must keep its look).
Json Spot(const std::string& name, const char* biome, const char* piece, float x) {
    const Json renderer = {{"type", "MeshRenderer"}};
    // SpotPieces refers to its children by path, so the paths must start with the spot's own name;
    // the tests also rely on Dressed being first.
    return Node(name,
                {{{"type", "ResourceSpot"},
                  {"Biome", biome},
                  {"PickUpItem", {{"asset", std::string("Prefabs/Pieces/") + piece}}},
                  {"SpotPieces", {Path(name + "/Dressed"), Path(name + "/Bare")}}}},
                {Node("Dressed", {renderer}, {Node("Leaf", {renderer}), Node("Stick")}),
                 Node("Bare", Json::array(), {Node("Leaf", {renderer})})},
                {x, 0, 30});
}

}  // namespace

TEST(BiomeSystem, DressesEverySpotByBiomeAndResource) {
    IslandWorld w(DefaultConfig(), LK_SOURCE_DIR "/tests/lighthouses/content");
    for (const char* name : kMaterials)
        w.scene().Module<engine::GraphicsModule>().materials().Set(engine::Material{name});
    struct Case {
        const char* spot;
        const char* biome;
        const char* piece;
        const char* material;
    };
    const Case cases[] = {{"S1", "Biome1", "Wood", "DW"}, {"S2", "Biome1", "Stone", "DS"},
                          {"S3", "Biome2", "Wood", "TW"}, {"S4", "Biome2", "Stone", "TS"},
                          {"S5", "Biome3", "Wood", "CW"}, {"S6", "Biome3", "Stone", "CS"}};
    Json children = {PlayerNode()};
    // Three units apart along x, so the six spots stand at 0 to 15.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        children.push_back(Spot(cases[i].spot, cases[i].biome, cases[i].piece, 3.0f * i));
    // The system's material fields are filled where the system is added, so they are there for the
    // dressing that the launch is expected to do.
    w.Launch(LevelNode(children), [](engine::GameObject& state) {
        auto& biomes = IslandWorld::Add<BiomeSystem>(state);
        biomes.DesertBiomeWood.name = "DW";
        biomes.DesertBiomeStone.name = "DS";
        biomes.ToxicBiomeWood.name = "TW";
        biomes.ToxicBiomeStone.name = "TS";
        biomes.CaveBiomeWood.name = "CW";
        biomes.CaveBiomeStone.name = "CS";
    });

    auto material = [&w](const std::string& path) {
        return w.Get<engine::MeshRenderer>(path).material.name;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        const std::string spot = c.spot;
        EXPECT_EQ(material(spot + "/Dressed"), c.material);
        EXPECT_EQ(material(spot + "/Dressed/Leaf"), c.material);
        // Leaf under Bare has a renderer but its parent has none, so an empty name shows that the
        // system did not go on to the children.
        EXPECT_EQ(material(spot + "/Bare/Leaf"), "") << "a piece without a renderer is skipped";
    }
    // The system makes a temporary piece to learn a spot's resource; a frame is run before
    // checking that it is gone.
    w.Step();
    EXPECT_EQ(w.scene().FindByPath("BiomeProbe"), nullptr) << "the probe piece is gone";
}
