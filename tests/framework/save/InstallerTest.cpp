/*
 * Starts the same small game twice over one in-memory preferences store to show that money changed
 * in the first run is still there in the second. StartGame wires up a scene and steps it once,
 * after which the record is reached through the Bootstrap instance. The store outlives both scenes
 * and is the one thing that carries the value between them.
 */
#include <gtest/gtest.h>

#include "data/DataTypes.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/runtime/PrefsAccess.h"
#include "framework/boot/Bootstrap.h"
#include "framework/boot/GameStateInstaller.h"
#include "framework/boot/InjectionsInstaller.h"
#include "framework/save/PlayerDataInstaller.h"
#include "framework/save/SaveExtension.h"
#include "framework/states/GameStateComponent.h"

using namespace Corvel;

namespace {

// Builds and starts a scene with the root component and the three required installers.
std::unique_ptr<engine::Scene> StartGame(engine::PrefsStore& store,
                                         const engine::TypeRegistry& registry) {
    auto scene = std::make_unique<engine::Scene>();
    scene->AddModule<engine::PrefsAccess>(store);
    scene->AddModule<engine::ContentAccess>(registry, nullptr);
    engine::GameObject& root = scene->CreateObject("Root");
    root.AddComponent<Bootstrap>().config = std::make_shared<GameConfig>();
    engine::GameObject& installers = scene->CreateObject("Installers");
    installers.AddComponent<GameStateInstaller>();
    installers.AddComponent<PlayerDataInstaller>();
    installers.AddComponent<InjectionsInstaller>();
    scene->CreateObject("Game").AddComponent<GameStateComponent>().id = GameStateID::Game;
    // The step lets the installers do their work, so callers can ask Bootstrap for the record as
    // soon as this function returns.
    scene->Step(1.0f / 60.0f);
    return scene;
}

}  // namespace

TEST(PlayerDataInstaller, LaunchLoadsTheRecordAndClosingTheGameSavesIt) {
    engine::TypeRegistry registry;
    RegisterDataTypes(registry);
    engine::PrefsStore store = engine::PrefsStore::InMemory();

    auto scene = StartGame(store, registry);
    auto record = Bootstrap::Instance()->PlayerData();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(store.HasKey("saveKey")) << "nothing written until the first save";
    record->Money->Value = 42;  // a sale changes the record without saving
    scene.reset();              // closing the game destroys the root, which saves

    // The reset has to come first. A plain assignment would build the new scene before destroying
    // the old one, so the second launch would load before the first had saved.
    scene = StartGame(store, registry);
    EXPECT_EQ(Bootstrap::Instance()->PlayerData()->Money->Value, 42);
}
