/*
 * Builds the game from its settings and drives it frame by frame. The constructor prepares the
 * store, the recorder, the types and the resources in that order, then builds the first scene;
 * Step advances it and rebuilds it when a reload was requested. Inputs, frame times, holds and
 * resizes are passed to the recorder under the current frame number. Shutdown ends the recording,
 * destroys the scene so that it saves, and then waits for the writer.
 */
#include "app/GameHost.h"

#include "app/StateDump.h"
#include "app/TypeRegistration.h"
#include "data/check/ContentCheck.h"
#include "engine/content/ContentError.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/MergedGround.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationModule.h"
#include "engine/runtime/Browser.h"
#include "engine/runtime/SceneRequests.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/sdk/AnalyticsModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/world/EngineModules.h"
#include "framework/boot/Bootstrap.h"
#include "framework/save/PlayerDataInstaller.h"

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

// Members are initialised in the order the class declares them: the store's path is read from
// settings_, since the parameter has been moved from by then, and the writer needs the open store.
GameHost::GameHost(HostSettings settings)
    : settings_(std::move(settings)),
      prefs_(OpenStore(settings_.saveDir)),
      writer_(std::make_unique<engine::PrefsWriter>(prefs_)) {
    constexpr const char* saveKey = Corvel::PlayerDataInstaller::saveKey;
    // Must run before the recorder is created, which copies the saved record as the start of its
    // run, and before the scene is built.
    if (settings_.startRecord) {
        if (*settings_.startRecord)
            prefs_.SetString(saveKey, **settings_.startRecord);
        else
            prefs_.DeleteKey(saveKey);
    }
    if (settings_.recordFile)
        recorder_ = std::make_unique<Recorder>(
            *settings_.recordFile,
            RecordingStart{settings_.seed, settings_.width, settings_.height,
                           ContentHash(settings_.contentDir), prefs_.Find(saveKey)});
    RegisterAllTypes(registry_);
    resources_ = std::make_unique<engine::Resources>(registry_, settings_.contentDir);
    RegisterAllLoaders(*resources_);
    BuildScene();
}

GameHost::~GameHost() {
    // Shutdown clears scene_, so after an explicit call the destructor has nothing left to do.
    if (scene_) Shutdown();
}

void GameHost::InstallModules(engine::Scene& scene) {
    engine::InstallEngineModules(
        scene,
        engine::EngineServices{prefs_, registry_, resources_.get(),
                               engine::AnalyticsModule::OutboxIn(settings_.saveDir),
                               settings_.width, settings_.height, settings_.mixer, writer_.get()});
    scene.Module<engine::Browser>().SetBackend(settings_.browser);
    scene.Module<engine::NavigationModule>().SetWaitForBake(settings_.waitForNavmesh);
    // After the engine's modules: the camera is placed once routines and tweens have run.
    engine::InstallGraphicsModules(scene);
}

void GameHost::LoadWorld(engine::Scene& scene) {
    // If neither scene exists the world stays empty and is still stepped.
    if (resources_->Exists(kMainScene)) {
        resources_->Instantiate(scene, kMainScene);
    } else if (resources_->Exists(kDemoScene)) {
        resources_->Instantiate(scene, kDemoScene);
    }
}

// Used at start-up and for each reload, so every scene begins from the same seed. The modules go
// in before the world, whose objects may need them.
void GameHost::BuildScene() {
    scene_ = std::make_unique<engine::Scene>(settings_.seed);
    InstallModules(*scene_);
    LoadWorld(*scene_);
}

std::optional<std::string> GameHost::Queue(const InputAction& action) {
    auto error = QueueNow(action);
    // Recorded only once accepted. A click is recorded as the click itself, because QueueClick
    // sends its press and release directly to the input and not through here.
    if (!error && recorder_) recorder_->Input(frames_, action);
    return error;
}

std::optional<std::string> GameHost::QueueNow(const InputAction& action) {
    auto& input = scene_->Module<engine::Input>();
    const engine::Vec2 at(action.x, action.y);
    // Keys and clicks carry no pointer position of their own, and an action marked atPointer uses
    // the remembered one. After a move to (540, 600), such a release in the same frame lands at
    // (540, 600).
    if (action.kind != InputAction::Kind::Key && action.kind != InputAction::Kind::Click &&
        !action.atPointer)
        lastPointer_ = at;
    switch (action.kind) {
        case InputAction::Kind::Down:
            input.Queue(engine::PointerDown{at});
            break;
        case InputAction::Kind::Move:
            input.Queue(engine::PointerMove{at});
            break;
        case InputAction::Kind::Up:
            // Where the last queued press or move left the pointer, which the input has not
            // seen yet when both arrive for the same frame.
            input.Queue(engine::PointerUp{
                action.atPointer ? lastPointer_.value_or(input.pointerPosition()) : at});
            break;
        case InputAction::Kind::Key:
            input.Queue(engine::KeyDown{action.key});
            break;
        case InputAction::Kind::Click:
            return QueueClick(action.ui);
    }
    return std::nullopt;
}

void GameHost::Step(float dt) {
    if (!scene_) return;
    // Written before the counter advances, so the frame time has the same number as the inputs
    // queued for this frame.
    if (recorder_) recorder_->FrameTime(frames_, dt);
    // Applied right before the scene steps, so a change made by HoldClock takes effect in this
    // frame.
    hold_.Apply(held_, scene_->time());
    scene_->Step(dt);
    ++frames_;
    if (!checked_) CheckStartedGame();
    // Looked at only after the step has returned, so the scene is not destroyed while its own code
    // is running.
    if (auto reload = scene_->Module<engine::SceneRequests>().TakeLoadRequest()) {
        // Without this reset, BuildScene would construct the new scene while the old one was still
        // alive, and the old one's save would come too late for the new one to follow it.
        scene_.reset();  // the old root component saves as it goes
        BuildScene();
        // Makes the next step check the rebuilt game too. The frame counter is left alone, so
        // recorded frame numbers keep rising across reloads.
        checked_ = false;
    }
}

void GameHost::PrepareAhead() {
    if (!scene_) return;
    for (engine::MergedGround* ground : scene_->FindObjectsOfType<engine::MergedGround>())
        ground->Refresh();
}

void GameHost::CheckStartedGame() {
    // Set before the early returns, so the check runs once per built scene even when there is no
    // game to check.
    checked_ = true;
    // The level is instanced during the first frame; the demonstration scene has no game.
    if (!Corvel::Bootstrap::Instance()) return;
    const content_check::Report report = content_check::CheckRunningGame(*scene_, *resources_);
    if (report.ok()) return;
    // Only the first violation is reported, and the exception leaves through Step.
    const content_check::Violation& first = report.violations.front();
    throw engine::ContentError(first.file, first.place, first.message);
}

void GameHost::HoldClock(bool held) {
    // Repeated calls with the same state are dropped, so the recording holds changes only. The
    // clock itself is touched in Step.
    if (held == held_) return;
    held_ = held;
    if (recorder_) recorder_->Hold(frames_, held);
}

void GameHost::Resize(int width, int height) {
    if (recorder_) recorder_->Resize(frames_, width, height);
    // Kept in the settings as well, because a reload installs its modules with these sizes.
    settings_.width = width;
    settings_.height = height;
    if (scene_) scene_->Module<engine::ScreenInfo>().Resize(width, height);
}

// The order matters: destroying the scene asks for a last save, so the flush has to follow it. A
// second call finds the recorder and the scene gone and only flushes again.
void GameHost::Shutdown() {
    if (recorder_) recorder_->End(frames_);
    recorder_.reset();
    scene_.reset();
    FlushSaves();
}

bool GameHost::FlushSaves() {
    // The result is kept because Shutdown does not return it; savesWritten() gives it afterwards.
    savesWritten_ = writer_->Flush(engine::PrefsWriter::kCloseWait);
    return savesWritten_;
}

void GameHost::Save() {
    if (!scene_) return;
    // The demonstration scene has no root component, so nothing new is saved there, but earlier
    // saves are still waited for.
    if (Corvel::Bootstrap* root = Corvel::Bootstrap::Instance()) root->SaveGame();
    FlushSaves();
}

nlohmann::json GameHost::Dump() const {
    // Needs a live scene, so it must not be called after Shutdown.
    return DumpState(*scene_, registry_);
}

// The path is resolved against the interface as it is now, not as it will be when the next frame
// reads the queued events. Nothing is queued when an error is returned.
std::optional<std::string> GameHost::QueueClick(const std::string& path) {
    engine::GameObject* target = engine::FindByUiPath(*scene_, path);
    if (!target || !target->activeInHierarchy()) return "no shown UI object at \"" + path + "\"";
    auto* rect = target->GetComponent<engine::RectTransform>();
    // Empty both for an object without a RectTransform and for one that has no rectangle on the
    // screen; the two cases share one error.
    const auto bounds = rect ? rect->screenRect() : std::nullopt;
    if (!bounds) return "\"" + path + "\" is not on a screen canvas";
    // A click is a press and a release at the centre, as a finger would make it.
    auto& input = scene_->Module<engine::Input>();
    input.Queue(engine::PointerDown{bounds->center()});
    input.Queue(engine::PointerUp{bounds->center()});
    return std::nullopt;
}

nlohmann::json GameHost::UiReport() const {
    const engine::UiSnapshot snapshot = engine::CollectUiSnapshot(*scene_);
    nlohmann::json elements = nlohmann::json::array();
    for (const auto& e : snapshot.elements)
        elements.push_back({{"path", e.path},
                            {"rect", {e.rect.min.x, e.rect.min.y, e.rect.size.x, e.rect.size.y}},
                            {"interactable", e.interactable}});
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& t : snapshot.texts)
        texts.push_back({{"path", t.path}, {"text", t.text}});
    return {{"elements", elements}, {"texts", texts}};
}

}  // namespace app
