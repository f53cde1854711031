#pragma once

// A small booted game for the light and construction tests: the shared test world, the root
// with its installers and one Game state whose first system hands a level built from JSON to
// the others (the way level loading and player placement would). Relaunching builds a new scene
// over the same preference store, so the second launch reads what the first one saved.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Player.h"
#include "data/world/Level.h"
#include "engine/content/RecordReader.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GraphicsTypes.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/states/GameStateComponent.h"
#include "framework/states/GameSystem.h"
#include "support/GameRoot.h"
#include "support/TestWorld.h"

namespace island {

using Json = nlohmann::json;

// The shared registry: every type the host registers.
inline engine::TypeRegistry& Registry() {
    return testing_support::TestWorld::registry();
}

// Hands the level to the systems after it, and books the saved counters the way the inventory
// does at start (the map of counters, one stack entry per carried piece).
class StageSystem : public Corvel::GameSystem {
    CORVEL_SYSTEM(StageSystem)

  public:
    engine::Ref<::Level> level;

    void OnInit() override {
        game->Level = level;
        game->Player = level->Player();
        player->Reousrces.clear();
        player->Reousrces.insert_or_assign(ResourceType::Money, player->Money);
        player->Reousrces.insert_or_assign(ResourceType::Wood, player->Wood);
        player->Reousrces.insert_or_assign(ResourceType::Stone, player->Stone);
        game->Stack.assign(static_cast<std::size_t>(player->Wood->Value + player->Stone->Value), 1);
    }
};

// The tuning these tests assume unless a test says otherwise.
inline Json DefaultConfig() {
    return {{"HousesHealthBase", 100},
            {"HousesHealthPerLevelMultiply", 50},
            {"ResourcePercentByPriceRepair", 0.5},
            {"DollarTransitionPrefab", "Prefabs/Construction/CoinTransition"},
            {"WoodTransitionPrefab", "Prefabs/Construction/WoodTransition"},
            {"StoneTransitionPrefab", "Prefabs/Construction/StoneTransition"},
            {"WoodIcon", "log"},
            {"StoneIcon", "rock"},
            {"CoinIcon", "coin"}};
}

class IslandWorld {
  public:
    using Systems = std::function<void(engine::GameObject& state)>;

    explicit IslandWorld(Json config = DefaultConfig(),
                         std::filesystem::path content = LK_SOURCE_DIR "/content")
        : world(std::move(content)), config_(std::move(config)) {
        Registry();
        engine::RegisterGraphicsLoaders(world.resources);
        if (!world.scene->GetModule<engine::GraphicsModule>())
            engine::InstallGraphicsModules(*world.scene);
    }

    // Builds the level from `level` (an object tree whose root carries Level), the root and
    // the Game state with `systems` after the stage, and runs the first frame.
    void Launch(const Json& level, const Systems& systems) {
        engine::Scene& scene = *world.scene;
        levelRoot = &world.Load(level.dump());
        const testing_support::GameRoot game =
            testing_support::AddGameRoot(scene, Registry(), config_);
        root = &game.root;
        root->SaveEvent.Add([this] { ++saves; });
        engine::GameObject& state = game.state;
        scene.CreateObject("StageSystem", &state).AddComponent<StageSystem>().level =
            levelRoot->GetComponent<::Level>();
        systems(state);
        Step();
    }

    // Quits (the record is saved as the scene goes) and starts again over the same store.
    void Relaunch(const Json& level, const Systems& systems) {
        world.NewScene();
        if (!world.scene->GetModule<engine::GraphicsModule>())
            engine::InstallGraphicsModules(*world.scene);
        saves = 0;
        Launch(level, systems);
    }

    // A system object of the Game state, in call order.
    template <class T>
    static T& Add(engine::GameObject& state) {
        return state.scene().CreateObject(typeid(T).name(), &state).AddComponent<T>();
    }

    void Step(int frames = 1) { world.Step(frames); }
    void StepSeconds(float seconds) { world.StepSeconds(seconds); }

    engine::Scene& scene() { return *world.scene; }
    Corvel::PlayerData& Record() { return *root->PlayerData(); }
    Corvel::GameData& Game() { return *root->GameData(); }
    ::Player& Hero() { return *Game().Player; }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = levelRoot->FindByPath(path);
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* found = Find(path).GetComponent<T>();
        if (!found) throw std::runtime_error("no such component at " + path);
        return *found;
    }
    // Moves the player; the contact pass sees it from the next fixed step.
    void PlacePlayer(const engine::Vec3& at) { Hero().transform().SetPosition(at); }

    testing_support::TestWorld world;
    engine::GameObject* levelRoot = nullptr;
    Corvel::Bootstrap* root = nullptr;
    int saves = 0;

  private:
    Json config_;
};

// Small builders of object-tree JSON.
inline Json Path(const std::string& path) {
    return {{"path", path}};
}
inline Json Node(const std::string& name, Json components = Json::array(),
                 Json children = Json::array(), Json position = {0, 0, 0}) {
    return {{"name", name},
            {"position", std::move(position)},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}
inline Json Sphere(float radius, bool trigger) {
    return {{"type", "SphereCollider"}, {"radius", radius}, {"isTrigger", trigger}};
}

// The player: a unit sphere body far from everything, with its PosChecker in slot 16.
inline Json PlayerNode(Json position = {0, 0, -60}) {
    return Node("Player",
                {{{"type", "Player"}, {"PosChecker", Path("Player")}},
                 {{"type", "PosChecker"}, {"number", 15}},
                 Sphere(0.5f, false)},
                Json::array(), std::move(position));
}

// The root of a level: its registry collects everything below it when it wakes.
inline Json LevelNode(Json children) {
    return Node("Island", {{{"type", "Level"}, {"Player", Path("Player")}}}, std::move(children));
}

}  // namespace island
