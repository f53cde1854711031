#include "app/GameHost.h"

#include "app/StateDump.h"
#include "app/TypeRegistration.h"
#include "engine/input/Input.h"
#include "engine/runtime/SceneRequests.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/world/EngineModules.h"

namespace app {

namespace {

constexpr const char* kMainScene = "Scenes/Main";
// Shown until the island exists: ground, primitives, lit circles, a text and a button.
constexpr const char* kDemoScene = "Scenes/Demo";

engine::PrefsStore OpenStore(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a failure shows up as the open error
    return engine::PrefsStore::Open(dir);
}

}  // namespace

GameHost::GameHost(HostSettings settings)
    : settings_(std::move(settings)), prefs_(OpenStore(settings_.saveDir)) {
    RegisterAllTypes(registry_);
    resources_ = std::make_unique<engine::Resources>(registry_, settings_.contentDir);
    RegisterAllLoaders(*resources_);
    BuildScene();
}

GameHost::~GameHost() {
    Shutdown();
}

void GameHost::InstallModules(engine::Scene& scene) {
    engine::InstallEngineModules(
        scene, engine::EngineServices{prefs_, registry_, resources_.get(),
                                      engine::AnalyticsModule::OutboxIn(settings_.saveDir),
                                      settings_.width, settings_.height});
}

void GameHost::LoadWorld(engine::Scene& scene) {
    if (resources_->Exists(kMainScene)) {
        resources_->Instantiate(scene, kMainScene);
    } else if (resources_->Exists(kDemoScene)) {
        resources_->Instantiate(scene, kDemoScene);
    }
}

void GameHost::BuildScene() {
    scene_ = std::make_unique<engine::Scene>(settings_.seed);
    InstallModules(*scene_);
    LoadWorld(*scene_);
}

std::optional<std::string> GameHost::Queue(const InputAction& action) {
    auto& input = scene_->Module<engine::Input>();
    const engine::Vec2 at(action.x, action.y);
    switch (action.kind) {
        case InputAction::Kind::Down:
            input.Queue(engine::PointerDown{at});
            break;
        case InputAction::Kind::Move:
            input.Queue(engine::PointerMove{at});
            break;
        case InputAction::Kind::Up:
            input.Queue(engine::PointerUp{at});
            break;
        case InputAction::Kind::Key:
            input.Queue(engine::KeyDown{action.key});
            break;
        case InputAction::Kind::Click:
            return "no UI object at \"" + action.ui + "\"";
    }
    return std::nullopt;
}

void GameHost::Step(float dt) {
    if (!scene_) return;
    scene_->Step(dt);
    if (auto reload = scene_->Module<engine::SceneRequests>().TakeLoadRequest()) {
        scene_.reset();  // the old root component saves as it goes
        BuildScene();
    }
}

void GameHost::Resize(int width, int height) {
    settings_.width = width;
    settings_.height = height;
    if (scene_) scene_->Module<engine::ScreenInfo>().Resize(width, height);
}

void GameHost::Shutdown() {
    scene_.reset();
}

nlohmann::json GameHost::Dump() const {
    return DumpState(*scene_, registry_);
}

nlohmann::json GameHost::UiReport() const {
    return {{"elements", nlohmann::json::array()}, {"texts", nlohmann::json::array()}};
}

}  // namespace app
