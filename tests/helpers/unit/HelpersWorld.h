#pragma once

// A small island for the helper tests: flat ground with a navmesh, a lit lighthouse, one helper
// house with its pile, stand point and panels, helpers and spots from the game's own templates,
// and a bare player with its pickup and invitation triggers. The systems are the ones the game
// runs for this: light, construction, mining, pickup and the two helper systems.

#include <string>
#include <vector>

#include "construction/BuildingSystem.h"
#include "data/units/Helper.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/HelperBuilding.h"
#include "data/world/Lighthouse.h"
#include "engine/anim/Animator.h"
#include "engine/levelnav/LevelNavigation.h"
#include "gathering/inventory/PickupSystem.h"
#include "gathering/mining/MineningSystem.h"
#include "helpers/HelperStateMachineSystem.h"
#include "helpers/HelpersTypes.h"
#include "helpers/InvateHelperSystem.h"
#include "lighthouses/LighthouseSystem.h"
#include "lighthouses/support/IslandJson.h"

namespace helpers_test {

using island::Json;
using island::Node;
using island::Path;
using island::Sphere;

inline const engine::Vec3 kTower{0, 0, 0};
inline const engine::Vec3 kHouse{4, 0, -4};
// The house's stand point and pile, relative to the house.
inline const engine::Vec3 kStand{2.5f, 0, -2.0f};
inline const engine::Vec3 kPile{-2.5f, 0, -2.0f};

// The stand-in for level loading: hands over the level, books the counters and bakes the
// navmesh of the level's ground (it arrives the next frame).
class HelpersStage : public Corvel::GameSystem {
    CORVEL_SYSTEM(HelpersStage)

  public:
    engine::Ref<::Level> level;

    void OnInit() override {
        game->Level = level;
        game->Player = level->Player();
        game->InventoryMaxCapacity = 50;
        player->Reousrces.clear();
        player->Reousrces.insert_or_assign(ResourceType::Money, player->Money);
        player->Reousrces.insert_or_assign(ResourceType::Wood, player->Wood);
        player->Reousrces.insert_or_assign(ResourceType::Stone, player->Stone);
        engine::BakeLevelNavigation(scene(), level->gameObject());
    }
};

inline engine::TypeRegistry& Registry() {
    engine::TypeRegistry& registry = island::Registry();
    static const bool extended = [&registry] {
        if (!registry.Find("HelperStateMachineSystem")) RegisterHelpersTypes(registry);
        registry.Validate();
        return true;
    }();
    (void)extended;
    return registry;
}

inline Json Config() {
    Json config = island::DefaultConfig();
    config["MineRadius"] = 2.2;
    config["ItemPickUpAnimationPower"] = 1;
    config["ItemPickUpAnimationDuration"] = 0.4;
    return config;
}

// A stock panel like the price panel: rows for wood, stone and coins, authored hidden.
inline Json StockPanel(const std::string& prefix) {
    Json panel = island::Panel(prefix);
    panel["name"] = "Stock";
    std::string dumped = panel.dump();
    for (std::size_t at; (at = dumped.find(prefix + "/Panel/")) != std::string::npos;)
        dumped.replace(at, prefix.size() + 7, prefix + "/Stock/");
    panel = Json::parse(dumped);
    panel["active"] = false;
    return panel;
}

// A house, built or not, lit by "Tower", whose pile holds `capacity` pieces.
inline Json HouseNode(int level, int capacity, const std::string& name = "House",
                      engine::Vec3 at = kHouse) {
    Json fields = island::BuildingFields("HelperBuilding", name, level, {{{"Wood", 5}}});
    fields["ResourceCapacity"] = capacity;
    fields["Collider"] = Path(name + "/Door");
    fields["PointForCollectResource"] = Path(name + "/Pile");
    fields["PointStayWithBuilding"] = Path(name + "/Stand");
    fields["Lighthouse"] = Path("Tower");
    fields["ResourceInBuildingUI"] = Path(name + "/Stock");
    fields["HelpersCapacityUI"] = Path(name + "/Label");
    fields["HelpersCapacityUIText"] = Path(name + "/Label/Count");
    fields["ResourceOutListener"] = Path(name + "/Pile");
    Json children = island::BuildingChildren(name, level, 1);
    children.push_back(
        Node("Door", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"enabled", false}}}));
    children.push_back(Node(
        "Pile",
        {{{"type", "ResourceOutListener"}, {"HelperBuilding", Path(name)}}, Sphere(1.3f, true)},
        Json::array(), {kPile.x, kPile.y, kPile.z}));
    children.push_back(Node("Stand", Json::array(), Json::array(), {kStand.x, kStand.y, kStand.z}));
    children.push_back(Node("Label", Json::array(), {Node("Count", {{{"type", "Text"}}})}));
    children.push_back(StockPanel(name));
    return Node(name,
                {fields,
                 Sphere(1.0f, false),
                 {{"type", "NavMeshObstacle"}, {"radius", 1.0}, {"height", 2}}},
                children, {at.x, at.y, at.z});
}

// The lighthouse at level 1, lighting a radius of (20 + 6) / 2 = 13.
inline Json TowerNode() {
    Json node = island::LighthouseNode("Tower", kTower, 1, island::WoodSteps(2));
    for (Json& c : node["components"])
        if (c["type"] == "Lighthouse") {
            c["radiusOrigin"] = 20;
            c["radiusMupliply"] = 6;
        }
    return node;
}

inline Json HelperNode(const std::string& name, engine::Vec3 at, int stackCapacity = 6,
                       const std::string& house = "House") {
    return {
        {"template", "Prefabs/Units/Helper"},
        {"name", name},
        {"position", {at.x, at.y, at.z}},
        {"overrides",
         {{"",
           {{"Helper", {{"HelperBuilding", Path(house)}, {"StackCapacity", stackCapacity}}}}}}}};
}

// A tree (5 wood) or a rock (4 stone).
inline Json SpotNode(const std::string& name, engine::Vec3 at, bool tree = true) {
    return {{"template", tree ? "Prefabs/World/Tree" : "Prefabs/World/Rock"},
            {"name", name},
            {"position", {at.x, at.y, at.z}}};
}

inline Json PlayerNode(engine::Vec3 at) {
    return Node("Player",
                {{{"type", "Player"},
                  {"UnitNavMesh", Path("Player")},
                  {"PickupListener", Path("Player/Pickup")},
                  {"InvateTrigger", Path("Player/Invite")}},
                 {{"type", "UnitNavMesh"}, {"Agent", Path("Player")}},
                 {{"type", "NavMeshAgent"}, {"radius", 0.4}},
                 Sphere(0.4f, false)},
                {Node("Pickup", {{{"type", "PickupListener"}}, Sphere(1.1f, true)}),
                 Node("Invite", {{{"type", "CollisionListener"}}, Sphere(1.0f, true)})},
                {at.x, at.y, at.z});
}

struct Layout {
    int houseLevel = 1;
    int capacity = 20;
    engine::Vec3 player{-20, 0, -20};
    Json helpers = Json::array();
    Json spots = Json::array();
    // More houses, each with its name and place.
    Json houses = Json::array();
};

inline Json LevelJson(const Layout& layout) {
    Json children = {Node("Ground", {{{"type", "GroundRenderer"},
                                      {"outline", {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}}},
                                      {"thickness", 1}}}),
                     PlayerNode(layout.player), TowerNode(),
                     HouseNode(layout.houseLevel, layout.capacity)};
    for (const Json& h : layout.helpers)
        children.push_back(h);
    for (const Json& s : layout.spots)
        children.push_back(s);
    for (const Json& h : layout.houses)
        children.push_back(h);
    return Node("Island", {{{"type", "Level"}, {"Player", Path("Player")}}}, children);
}

inline void GameSystems(engine::GameObject& state) {
    island::IslandWorld::Add<LighthouseSystem>(state);
    island::IslandWorld::Add<BuildingSystem>(state);
    island::IslandWorld::Add<MineningSystem>(state);
    island::IslandWorld::Add<PickupSystem>(state);
    island::IslandWorld::Add<HelperStateMachineSystem>(state);
    island::IslandWorld::Add<InvateHelperSystem>(state);
}

// The booted island. Relaunch quits (the record is saved) and starts again over the same store.
class HelpersWorld {
  public:
    HelpersWorld() : world(Config()) { Registry(); }

    void Launch(const Layout& layout, const std::function<void(Corvel::PlayerData&)>& edit = {}) {
        layout_ = layout;
        // The stage goes before the rest: it hands the level to them.
        auto systems = [this](engine::GameObject& state) {
            state.scene().CreateObject("HelpersStage", &state).AddComponent<HelpersStage>().level =
                world.levelRoot->GetComponent<::Level>();
            GameSystems(state);
            if (moreSystems) moreSystems(state);
        };
        if (!launched_) {
            launched_ = true;
            world.Launch(LevelJson(layout), systems);
        } else {
            if (edit) {
                edit(world.Record());
                world.root->SaveGame();
            }
            world.Relaunch(LevelJson(layout), systems);
        }
    }

    void Step(int frames = 1) { world.Step(frames); }
    void StepSeconds(float seconds) { world.StepSeconds(seconds); }
    // Steps until `done` holds or `seconds` have gone; whether it held.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }

    // With its agent, which would otherwise pull it back.
    void PlacePlayer(const engine::Vec3& at) { Game().Player->MoveTo(at); }
    Helper& HelperAt(const std::string& name) { return world.Get<Helper>(name); }
    HelperBuilding& House() { return world.Get<HelperBuilding>("House"); }
    Corvel::PlayerData& Record() { return world.Record(); }
    Corvel::GameData& Game() { return world.Game(); }
    engine::Scene& scene() { return world.scene(); }
    template <class T>
    T& System() {
        return *scene().FindObjectsOfType<T>().front();
    }
    std::size_t Pile() { return House().PointForCollectResource()->children().size(); }
    engine::Vec3 StandAt() { return kHouse + kStand; }

    island::IslandWorld world;
    // Systems after the usual ones.
    std::function<void(engine::GameObject&)> moreSystems;

  private:
    Layout layout_;
    bool launched_ = false;
};

inline float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace helpers_test
