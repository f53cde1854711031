#pragma once

// A small game for the economy tests: the root and installers, the Game state running a stand-in
// for the start-up systems and then the real content/Systems/Economy.json, and a level with the
// player (real animator controller) and upgrade shops.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "economy/MarketSystem.h"
#include "economy/UpgradeSystem.h"
#include "economy/UpgradeUIScreen.h"
#include "engine/content/RecordReader.h"
#include "engine/content/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiText.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/PlayerDataInstaller.h"
#include "support/LevelStandIn.h"
#include "support/TestWorld.h"

namespace economy_test {

using testing_support::LevelStandInSystem;

inline engine::TypeRegistry& Registry() {
    return testing_support::RegistryWithLevelStandIn();
}

// Tuning the tests reason about; a test may override single values.
inline engine::Json BaseConfig() {
    return {
        {"WoodMultiplyBySell", 3},
        {"StoneMultiplyBySell", 5},
        {"WeaponBaseEffect", 5},
        {"WeaponMultiplyPerUpgradeLevelEffect", 1.5},
        {"WeaponBasePrice", 15},
        {"WeaponMultiplyPerUpgradeLevelPrice", 7.75},
        {"AxeBaseEffect", 1},
        {"AxeMultiplyPerUpgradeLevelEffect", 0.25},
        {"AxeBasePrice", 10},
        {"AxeMultiplyPerUpgradeLevelPrice", 2.5},
        {"PickBaseEffect", 1},
        {"PickMultiplyPerUpgradeLevelEffect", 0.2},
        {"PickBasePrice", 12},
        {"PickMultiplyPerUpgradeLevelPrice", 4},
        {"InventoryBaseCapacityEffect", 10},
        {"InventoryMultiplyPerUpgradeLevelCapacityEffect", 5},
        {"InventoryBaseCapacityPrice", 20},
        {"InventoryMultiplyPerUpgradeLevelCapacityPrice", 15},
    };
}

// Player at (4, 0, -2); two upgrade shops, each with its zone.
inline const char* kScene = R"({
  "name": "World",
  "children": [
    {"name": "Root", "components": [{"type": "UIManager"}, {"type": "Bootstrap"}]},
    {"name": "Installers", "components": [
      {"type": "GameStateInstaller"}, {"type": "PlayerDataInstaller"},
      {"type": "InjectionsInstaller"}]},
    {"name": "Level", "components": [{"type": "Level", "Player": {"path": "Level/Player"}}],
     "children": [
      {"name": "Player", "position": [4, 0, -2], "components": [
        {"type": "Player", "UnitNavMesh": {"path": "Level/Player"}},
        {"type": "UnitNavMesh", "Animator": {"path": "Level/Player/Model"}}],
       "children": [{"name": "Model", "components": [
         {"type": "Animator", "controller": "Animation/Player"},
         {"type": "AnimationListener"}]}]},
      {"name": "ShopA", "position": [10, 0, 0], "components": [
        {"type": "UpgradeShop", "FillZoneComponent": {"path": "Level/ShopA/Zone"}}],
       "children": [{"name": "Zone", "components": [{"type": "FillZoneComponent"}]}]},
      {"name": "ShopB", "position": [-10, 0, 0], "components": [
        {"type": "UpgradeShop", "FillZoneComponent": {"path": "Level/ShopB/Zone"}}],
       "children": [{"name": "Zone", "components": [{"type": "FillZoneComponent"}]}]}
    ]},
    {"name": "Game", "components": [{"type": "GameStateComponent", "id": "Game"}], "children": [
      {"name": "StandIn", "components": [
        {"type": "LevelStandInSystem", "level": {"path": "Level"}}]},
      {"template": "Systems/Economy"}
    ]}
  ]
})";

class EconomyWorld {
  public:
    EconomyWorld() { Registry(); }

    // A record in the store before launch, as a previous session left it.
    void SaveRecord(const Corvel::PlayerData& record) {
        Corvel::PlayerDataInstaller::Write(record, world.prefs, Registry());
    }
    std::shared_ptr<Corvel::PlayerData> StoredRecord() {
        return Corvel::PlayerDataInstaller::LoadOrKeepAside(world.prefs, Registry(),
                                                            world.scene->log());
    }

    // Builds the scene and runs its first frame, in which the game starts.
    void Launch(const engine::Json& configOverrides = engine::Json::object(),
                const char* sceneJson = kScene) {
        engine::Scene& scene = *world.scene;
        if (!scene.GetModule<engine::UiEventSystem>()) scene.AddModule<engine::UiEventSystem>();
        engine::Json values = BaseConfig();
        values.update(configOverrides);
        auto config = std::make_shared<Corvel::GameConfig>();
        engine::RecordReader(Registry(), "test config", engine::JsonMode::Content)
            .Read(values, *config);
        world.Load(sceneJson);
        scene.FindByPath("World/Root")->GetComponent<Corvel::Bootstrap>()->config = config;
        world.Step();
    }

    // Quits as a player quits (the record is saved as the scene goes) and starts a new scene
    // over the same store.
    void Relaunch(const engine::Json& configOverrides, const char* sceneJson) {
        world.log.reset();
        world.scene.reset();
        world.scene = std::make_unique<engine::Scene>(1);
        world.log = std::make_unique<engine::LogCapture>(world.scene->log());
        engine::InstallEngineModules(
            *world.scene, engine::EngineServices{world.prefs, Registry(), &world.resources,
                                                 std::nullopt, 1080, 1920});
        Launch(configOverrides, sceneJson);
    }

    Corvel::PlayerData& Player() { return *Corvel::Bootstrap::Instance()->PlayerData(); }
    Corvel::GameData& Game() { return *Corvel::Bootstrap::Instance()->GameData(); }

    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world.scene->FindByPath(path);
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }
    // Objects of the economy template, by their path inside it.
    engine::GameObject& Economy(const std::string& path) {
        return Object("World/Game/Economy/" + path);
    }

    engine::GameObject& Ui(const std::string& uiPath) {
        engine::GameObject* object = engine::FindByUiPath(*world.scene, uiPath);
        if (!object) throw std::runtime_error("no UI object at " + uiPath);
        return *object;
    }
    engine::Button& ButtonAt(const std::string& uiPath) {
        return *Ui(uiPath).GetComponent<engine::Button>();
    }
    std::string TextAt(const std::string& uiPath) {
        return Ui(uiPath).GetComponent<engine::UiText>()->text;
    }

    // A tap at the centre of a UI element, through the pointer as a player taps; one frame.
    void Tap(const std::string& uiPath) {
        const auto* rect = Ui(uiPath).GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect && rect->screenRect()) << uiPath << " is not on screen";
        TapAt(rect->screenRect()->center());
    }
    void TapAt(engine::Vec2 pixel) {
        auto& input = world.scene->Module<engine::Input>();
        input.Queue(engine::PointerDown{pixel});
        input.Queue(engine::PointerUp{pixel});
        world.Step();
    }

    UpgradeUIScreen& UpgradeScreen() {
        return *Object("World/Game/Economy/UpgradeCanvas").GetComponent<UpgradeUIScreen>();
    }

    testing_support::TestWorld world;
};

}  // namespace economy_test
