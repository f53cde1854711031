/*
 * Loads the area's real templates into a test world and checks what the code relies on: which
 * systems they hold and in what order, the zoom camera, the upgrade effect and the flight pieces.
 * A renamed or rewired template shows up here without a full game run.
 */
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
    // The callers compare the whole list, so a missing, extra or moved system fails.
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
    // Uses the name held in the system's own reference, so a link to a template that does not load
    // fails here.
    engine::GameObject& played = w.world.Instantiate(effect.name());
    EXPECT_NE(played.GetComponent<engine::ParticleEmitter>(), nullptr);
    // One effect per upgrade: each must leave once it has played.
    const engine::Ref<engine::GameObject> kept(played);
    // The effect must live at 0.5 seconds and be gone at 2.0. Afterwards the Ref is empty, while
    // the plain reference played dangles and must not be used.
    w.world.StepSeconds(0.5f);
    EXPECT_TRUE(kept);
    w.world.StepSeconds(1.5f);
    EXPECT_FALSE(kept);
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
