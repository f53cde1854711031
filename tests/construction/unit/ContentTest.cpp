#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/BuildingSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/VirtualCamera.h"
#include "framework/states/GameSystem.h"
#include "lighthouses/ZoomOutLighthouseUpgrade.h"
#include "lighthouses/support/IslandWorld.h"

using namespace island;

namespace {

std::vector<std::string> SystemsOf(engine::GameObject& root) {
    std::vector<std::string> names;
    for (auto* system : root.GetComponentsInChildren<Corvel::GameSystem>(true))
        names.push_back(system->SystemName());
    return names;
}

}  // namespace

TEST(AreaContent, TheSystemTemplatesLoadWithTheirSystemsInStartOrder) {
    IslandWorld w;
    engine::GameObject& lights = w.world.Instantiate("Systems/Lighthouses");
    EXPECT_EQ(SystemsOf(lights),
              (std::vector<std::string>{"LighthouseSystem", "LightChanger",
                                        "ZoomOutLighthouseUpgrade", "BiomeSystem"}));
    auto* zoom = lights.GetComponentInChildren<ZoomOutLighthouseUpgrade>();
    ASSERT_TRUE(zoom->camera);
    EXPECT_FALSE(zoom->camera->gameObject().activeSelf()) << "no shot runs at start";

    engine::GameObject& construction = w.world.Instantiate("Systems/Construction");
    EXPECT_EQ(SystemsOf(construction), std::vector<std::string>{"BuildingSystem"});
    const auto& effect =
        construction.GetComponentInChildren<BuildingSystem>()->BuildingUpgradeEffect;
    EXPECT_NE(w.world.Instantiate(effect.name()).GetComponent<engine::ParticleEmitter>(), nullptr);
}

TEST(AreaContent, TheFlightPiecesAreSmallDrawnObjects) {
    IslandWorld w;
    for (const char* name :
         {"Prefabs/Construction/WoodTransition", "Prefabs/Construction/StoneTransition",
          "Prefabs/Construction/CoinTransition"}) {
        SCOPED_TRACE(name);
        engine::GameObject& piece = w.world.Instantiate(name);
        EXPECT_FALSE(piece.GetComponentsInChildren<engine::MeshRenderer>().empty());
        EXPECT_EQ(piece.transform().localScale(), engine::Vec3(1.0f)) << "flights scale it to 1";
    }
}
