/*
 * Describes a whole small game as JSON, loads it into a test scene and gives the tests short ways
 * to steer and inspect it. The free functions build the nodes: spots, the parts and children of a
 * miner, the player, a helper. GatheringWorld collects the tuning, the spots and the extra nodes
 * in public fields, and Launch turns them into a scene, hands the tuning to the Bootstrap, adds
 * the gathering systems under the Game state and runs one frame. A saved record and changed fields
 * therefore have to be in place before Launch. After it, a test queues input, steps frames and
 * reads the live record, game data and objects.
 */
#pragma once

// A small game for the gathering tests: the root and installers, the Game state running a
// stand-in for the start-up systems and then the real content/Systems/Gathering.json, and a
// level built from a few lines of JSON: the player with its parts, resource spots, and whatever
// else a test adds. Pieces, effects and the miner's controller come from the test content
// folder (tests/gathering/content): its mining clips strike half a second into each second.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/save/PlayerData.h"
#include "data/units/Player.h"
#include "data/units/UnitNavMesh.h"
#include "data/world/Level.h"
#include "data/world/ResourceSpot.h"
#include "engine/anim/Animator.h"
#include "engine/content/RecordReader.h"
#include "engine/content/TreeLoader.h"
#include "engine/content/TypeBuilder.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationModule.h"
#include "engine/tween/TweenManager.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/PlayerDataInstaller.h"
#include "gathering/GatheringTypes.h"
#include "gathering/joystick/JoystickMono.h"
#include "support/LevelStandIn.h"
#include "support/TestWorld.h"

namespace gathering_test {

// The paths are joined by literal concatenation, so the macro has to expand to a string literal.
inline constexpr const char* kTestContent = LK_SOURCE_DIR "/tests/gathering/content";
inline constexpr const char* kGatheringFile = LK_SOURCE_DIR "/content/Systems/Gathering.json";

using testing_support::LevelStandInSystem;

// Reading the config, loading trees and writing or loading records go through this one registry,
// which must know the type LevelStandInSystem because SceneJson names it as a component.
inline engine::TypeRegistry& Registry() {
    return testing_support::RegistryWithLevelStandIn();
}

inline engine::Json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return engine::Json::parse(in);
}

// Tuning the tests reason about; a test may change single values before Launch.
inline engine::Json BaseConfig() {
    // The tests work their numbers out from these values. Capacity is 10 plus 5 per inventory
    // level, so level 2 holds 20 and level 4 holds 30. A collected piece comes to rest at (0, 1.5,
    // -0.4) relative to the player after 0.3 seconds, which is why waits of half a second are
    // enough. Change a value here and the expected numbers in the tests must follow.
    return {
        {"PlayerMoveSpeed", 4.0},
        {"FindResourceSpotRadiusAfterUpMouse", 1.5},
        {"MineRadius", 0.8},
        {"AxeMiningEffect", "Prefabs/Hit"},
        {"PickMiningEffect", "Prefabs/Hit"},
        {"InventoryBaseCapacityEffect", 10},
        {"InventoryMultiplyPerUpgradeLevelCapacityEffect", 5},
        {"ItemPickUpAnimationOffsetPlayer", {0.0, 1.5, -0.4}},
        {"ItemPickUpAnimationPower", 1.0},
        {"ItemPickUpAnimationDuration", 0.3},
    };
}

// A tree or rock with one piece object per unit under the part that bounces.
struct SpotSpec {
    // Becomes the node's name and part of the paths that refer to it, so two spots in one level
    // need different names.
    std::string name;
    engine::Vec3 position{0.0f};
    std::string piece = "Prefabs/Wood";
    // Also the number of piece objects built, so a large value makes a large tree.
    int maxValue = 3;
    int value = -1;  // full when negative
    // Seconds of game time from the strike that starts the countdown until the spot is full again.
    float restoreTime = 10.0f;
};

// A reference to another object of the loaded tree. These paths leave out the root's own name: a
// spot is "Level/Tree" here, but "World/Level/Tree" when looked up through Object().
inline engine::Json Path(const std::string& path) {
    return {{"path", path}};
}

inline engine::Json Vec(const engine::Vec3& v) {
    return engine::Json::array({v.x, v.y, v.z});
}

inline engine::Json SpotNode(const SpotSpec& spot) {
    const std::string at = "Level/" + spot.name;
    // Two lists grow side by side: the references the ResourceSpot component holds, and the child
    // nodes they point to. Both start as arrays, so a spot with maxValue 0 would still write empty
    // lists.
    engine::Json pieces = engine::Json::array();
    engine::Json pieceNodes = engine::Json::array();
    // One loop fills both lists, so a reference cannot miss its node. With the name Tree and
    // maxValue 2 it yields Level/Tree/Visual/Piece0 and Piece1. The mining tests look pieces up by
    // these names.
    for (int i = 0; i < spot.maxValue; ++i) {
        const std::string name = "Piece" + std::to_string(i);
        pieces.push_back(Path(at + "/Visual/" + name));
        pieceNodes.push_back({{"name", name}});
    }
    // The collider and the obstacle sit on the spot itself, while the pieces hang under Visual, so
    // the bounce can scale the pieces without moving what strikes and paths meet. A negative value
    // is written as maxValue, but 0 is kept: that spot starts out empty.
    return {{"name", spot.name},
            {"position", Vec(spot.position)},
            {"components",
             {{{"type", "ResourceSpot"},
               {"PickUpItem", {{"asset", spot.piece}}},
               {"SpotPieces", pieces},
               {"RootVisualForAnimatioBounce", Path(at + "/Visual")},
               {"NavMeshObstacle", Path(at)},
               {"SpotValue", spot.value < 0 ? spot.maxValue : spot.value},
               {"SpotMaxValue", spot.maxValue},
               {"ResotreSpotTime", spot.restoreTime}},
              {{"type", "SphereCollider"}, {"radius", 0.5}},
              {{"type", "NavMeshObstacle"}, {"radius", 0.5}}}},
            {"children", {{{"name", "Visual"}, {"children", pieceNodes}}}}};
}

// A miner: the player or a helper. Its model strikes at MinePoint, one unit in front of it.
inline engine::Json MinerParts(const std::string& at, const std::string& minerType) {
    // These references point at nodes that MinerChildren builds, so both must be given the same
    // path. UnitNavMesh points back at the unit's own object, which has to carry that component as
    // well; PlayerNode and HelperNode both add it.
    return {
        {"type", "Miner"},
        {"MinerType", minerType},
        {"FindReourceSpotStartPoint", Path(at + "/Front")},
        {"Axe", Path(at + "/Model/Axe")},
        {"Pick", Path(at + "/Model/Pick")},
        {"Sword", Path(at + "/Model/Sword")},
        {"UnitNavMesh", Path(at)},
    };
}

inline engine::Json MinerChildren(const std::string& at) {
    // The tools start inactive, so a tool that is shown tells a test that mining or fighting has
    // begun. MinePoint belongs to the model and Front to the unit: strikes are measured from the
    // first, the search for a spot from the second.
    return {
        {{"name", "Model"},
         {"components",
          {{{"type", "Animator"}, {"controller", "Animation/Miner"}},
           {{"type", "AnimationListener"},
            {"MinePoint", Path(at + "/Model/MinePoint")},
            {"Miner", Path(at)}}}},
         {"children",
          {{{"name", "Axe"}, {"active", false}},
           {{"name", "Pick"}, {"active", false}},
           {{"name", "Sword"}, {"active", false}},
           {{"name", "MinePoint"}, {"position", {0, 0.5, 1}}}}}},
        {{"name", "Front"}, {"position", {0, 0, 1}}},
    };
}

inline engine::Json PlayerNode(const engine::Vec3& position) {
    // The name is fixed because the Level component in SceneJson refers to the player by this
    // path.
    const std::string at = "Level/Player";
    engine::Json children = MinerChildren(at);
    // The bag rests at scale 100, as the game scales it.
    children.push_back({{"name", "Bag"}, {"scale", {100, 100, 100}}});
    // Starts hidden; the inventory tests read its active flag as the marker for a full bag.
    children.push_back({{"name", "Max"}, {"active", false}});
    children.push_back({{"name", "Stack"}});
    // The trigger has no position of its own, so it is centred on the player and reaches 0.8 units
    // around it. Anything a test drops closer than that meets it.
    children.push_back({{"name", "Pickup"},
                        {"components",
                         {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.8}},
                          {{"type", "PickupListener"}}}}});
    // Player, UnitNavMesh, NavMeshAgent and Miner share one object, which is why several
    // references here lead to the same path. The agent leaves rotation alone, so walking does not
    // by itself change which way the tool strikes.
    return {{"name", "Player"},
            {"position", Vec(position)},
            {"components",
             {{{"type", "Player"},
               {"UnitNavMesh", Path(at)},
               {"PickupListener", Path(at + "/Pickup")},
               {"AnimationListener", Path(at + "/Model")},
               {"Bag", Path(at + "/Bag")},
               {"MaxCanvas", Path(at + "/Max")},
               {"Miner", Path(at)},
               {"Stack", Path(at + "/Stack")}},
              {{"type", "UnitNavMesh"}, {"Agent", Path(at)}, {"Animator", Path(at + "/Model")}},
              {{"type", "NavMeshAgent"}, {"updateRotation", false}},
              MinerParts(at, "Player")}},
            {"children", children}};
}

inline engine::Json HelperNode(const std::string& name, const engine::Vec3& position) {
    const std::string at = "Level/" + name;
    // A miner without pickup trigger, bag or stack. Pieces thrown to it land beside it, but it has
    // nothing to collect them with.
    return {
        {"name", name},
        {"position", Vec(position)},
        {"components",
         {{{"type", "UnitNavMesh"}, {"Animator", Path(at + "/Model")}}, MinerParts(at, "Helper")}},
        {"children", MinerChildren(at)}};
}

// 40 x 40 of flat walkable ground around the origin.
inline engine::NavBuildInput Ground(float half = 20.0f) {
    engine::NavBuildInput input;
    engine::NavTriangleMesh mesh;
    // The corners run so that triangles 0-1-2 and 0-2-3 share the diagonal from (-half, -half) to
    // (half, half) and both have a normal pointing up (+Y). Reordering the corners or indices can
    // turn the ground face down.
    mesh.vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    input.walkable.push_back(mesh);
    return input;
}

// One game from set-up to inspection. Fill the fields and call SaveRecord first, then Launch once,
// then queue input, step and look. The accessors that go through the Bootstrap or look up scene
// objects need Launch to have run.
class GatheringWorld {
  public:
    explicit GatheringWorld(std::uint64_t seed = 1) : world(kTestContent, seed) { Registry(); }

    // Set before Launch.
    engine::Json config = BaseConfig();
    // Where the player stands when the level is built. Changing it after Launch moves nothing;
    // move the player's transform instead.
    engine::Vec3 playerStart{0.0f};
    std::vector<SpotSpec> spots;
    // Nodes placed inside the level, after the player and the spots. Their internal references
    // start with "Level/", as HelperNode writes them.
    engine::Json extraLevelChildren = engine::Json::array();
    // Nodes placed beside the level, directly under World, such as a further screen canvas.
    engine::Json extraSceneChildren = engine::Json::array();

    // A record in the store before launch, as a previous session left it.
    void SaveRecord(const Corvel::PlayerData& record) {
        // Written through the game's own installer into the store that start-up reads, so it has
        // to happen before Launch.
        Corvel::PlayerDataInstaller::Write(record, world.prefs, Registry());
    }
    // Reads the store afresh instead of the live record, so a test can tell what was really saved
    // from what merely changed in memory.
    std::shared_ptr<Corvel::PlayerData> StoredRecord() {
        return Corvel::PlayerDataInstaller::LoadOrKeepAside(world.prefs, Registry(),
                                                            world.scene->log());
    }

    // Builds the scene and runs its first frame, in which the game starts.
    void Launch() {
        engine::Scene& scene = *world.scene;
        // The JSON tuning goes through the same typed reader as content, so a test changes plain
        // JSON values and the game still receives a GameConfig.
        auto shared = std::make_shared<Corvel::GameConfig>();
        engine::RecordReader(Registry(), "test config", engine::JsonMode::Content)
            .Read(config, *shared);
        engine::TreeLoader loader(Registry(), &world.resources);
        loader.Load(scene, SceneJson(), "gathering test scene");
        // The Bootstrap exists only once the scene is loaded, and the game starts in the first
        // frame, so the config has to be handed over between those two points.
        scene.FindByPath("World/Root")->GetComponent<Corvel::Bootstrap>()->config = shared;
        loader.Load(scene, ReadJsonFile(kGatheringFile), kGatheringFile,
                    scene.FindByPath("World/Game"));
        world.Step();
    }

    void Step(int frames = 1) { world.Step(frames); }
    void StepSeconds(float seconds) { world.StepSeconds(seconds); }

    // Input for the next frame, in screen pixels from the bottom left.
    void Down(float x, float y) { Input().Queue(engine::PointerDown{{x, y}}); }
    // Events wait in a queue until a frame is stepped. Down and Up without a Step between them
    // therefore arrive as one quick tap.
    void MoveTo(float x, float y) { Input().Queue(engine::PointerMove{{x, y}}); }
    void Up(float x, float y) { Input().Queue(engine::PointerUp{{x, y}}); }
    void Key(const std::string& key) { Input().Queue(engine::KeyDown{key}); }
    engine::Input& Input() { return world.scene->Module<engine::Input>(); }

    // The live record, reached through the Bootstrap's single instance and dereferenced unchecked,
    // so call this and the accessors built on it after Launch.
    Corvel::PlayerData& Record() { return *Corvel::Bootstrap::Instance()->PlayerData(); }
    Corvel::GameData& Game() { return *Corvel::Bootstrap::Instance()->GameData(); }
    ::Player& ThePlayer() { return *Game().Player; }
    engine::Animator& PlayerAnimator() { return *ThePlayer().UnitNavMesh()->Animator(); }
    JoystickMono& Joystick() { return *Game().Joystick; }
    engine::TweenManager& Tweens() { return world.scene->Module<engine::TweenManager>(); }

    // Throws with the path when nothing is found, so a mistyped path fails its test with a
    // readable message instead of a null dereference.
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world.scene->FindByPath(path);
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }
    ResourceSpot& Spot(const std::string& name) {
        return *Object("World/Level/" + name).GetComponent<ResourceSpot>();
    }
    // Reads the object's own flag. An object that is active itself still counts as shown when one
    // of its parents is hidden.
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }

    testing_support::TestWorld world;

  private:
    // Runs once, inside Launch, and copies the fields as they are then. The player comes first in
    // the level, followed by the spots and the extra nodes in the order they were added.
    engine::Json SceneJson() const {
        engine::Json level = engine::Json::array({PlayerNode(playerStart)});
        for (const SpotSpec& spot : spots)
            level.push_back(SpotNode(spot));
        for (const auto& child : extraLevelChildren)
            level.push_back(child);
        engine::Json children = {
            {{"name", "Root"}, {"components", {{{"type", "UIManager"}}, {{"type", "Bootstrap"}}}}},
            {{"name", "Installers"},
             {"components",
              {{{"type", "GameStateInstaller"}},
               {{"type", "PlayerDataInstaller"}},
               {{"type", "InjectionsInstaller"}}}}},
            {{"name", "Level"},
             {"components", {{{"type", "Level"}, {"Player", Path("Level/Player")}}}},
             {"children", level}},
            {{"name", "Game"},
             {"components", {{{"type", "GameStateComponent"}, {"id", "Game"}}}},
             {"children",
              {{{"name", "StandIn"},
                {"components", {{{"type", "LevelStandInSystem"}, {"level", Path("Level")}}}}}}}},
        };
        for (const auto& child : extraSceneChildren)
            children.push_back(child);
        return {{"name", "World"}, {"children", children}};
    }
};

}  // namespace gathering_test
