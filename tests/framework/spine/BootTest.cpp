/*
 * Runs small worlds through launch, state changes and shutdown, and checks injection, save events,
 * screens and camera scaling. The SpineWorld tests add their states and components first, then
 * call Launch and Step, and look at the results after that. The camera tests need no launch: they
 * call the installer directly, on a bare scene where they need one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SpineFixture.h"
#include "engine/core/Log.h"
#include "engine/runtime/ScreenInfo.h"
#include "framework/boot/CameraInstaller.h"
#include "framework/ui/UIScreen.h"

using namespace spine;
using Corvel::GameStateID;

namespace {

// Declares a private field of type GameData; a class derived from it must not get it filled.
class SecretHolder : public Corvel::GameSystem {
  public:
    // A SecretChild runs this same inherited declaration. Because the site names SecretHolder as
    // the owner and is marked private, it is filled on a SecretHolder but skipped on the child.
    void DeclareInjections(Corvel::InjectionSites& sites) override {
        Corvel::GameSystem::DeclareInjections(sites);
        sites.Field<SecretHolder>(secret, Corvel::FieldAccess::Private);
    }
    bool HasSecret() const { return secret != nullptr; }
    CORVEL_SYSTEM(SecretHolder)

    std::shared_ptr<Corvel::GameData> secret;
};

class SecretChild : public SecretHolder {
    CORVEL_SYSTEM(SecretChild)
};

// A type of its own lets GetUIScreen tell this screen from the plain UIScreen in the same scene.
class TestScreen : public Corvel::UIScreen {};

}  // namespace

TEST(Injection, FillsSharedObjectsAndOwnPrivateFieldsButNotInheritedPrivateOnes) {
    SpineWorld w;
    auto& game = w.State(GameStateID::Game, "Game");
    auto& recorder = w.Recorder(game, "r");
    auto& holder = w.System<SecretHolder>(game, "Holder");
    auto& child = w.System<SecretChild>(game, "Child");
    w.Launch({GameStateID::Game});
    w.Step();
    EXPECT_EQ(recorder.Game(), w.bootstrap->GameData());
    EXPECT_NE(recorder.Game(), nullptr);
    EXPECT_EQ(recorder.Player(), nullptr) << "no record installer in this scene";
    EXPECT_TRUE(holder.HasSecret());
    EXPECT_FALSE(child.HasSecret());
}

TEST(Boot, DestroyingTheRootRaisesASave) {
    SpineWorld w;
    w.State(GameStateID::Game, "Game");
    w.Launch({GameStateID::Game});
    w.Step();
    int saves = 0;
    w.bootstrap->SaveEvent.Add([&] { ++saves; });
    w.scene.Destroy(w.bootstrap->gameObject());
    w.Step();
    // Counted after a further step, so the test does not depend on whether Destroy acts at once or
    // later in the frame.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Corvel::Bootstrap::Instance(), nullptr);
}

TEST(Boot, RestartEndsSavesThenAsksForTheReload) {
    std::vector<std::string> order;  // outlives the world, whose teardown saves again
    SpineWorld w;
    w.State(GameStateID::Game, "Game");
    w.Launch({GameStateID::Game});
    w.Step();
    auto& requests = w.scene.Module<engine::SceneRequests>();
    w.bootstrap->GameEndEvent.Add([&] { order.push_back("end"); });
    // Taking the request inside the handler shows the order: if the reload had already been asked
    // for, the entry would read "save-after-reload".
    w.bootstrap->SaveEvent.Add(
        [&] { order.push_back(requests.TakeLoadRequest() ? "save-after-reload" : "save"); });
    w.bootstrap->GameRestart(0);
    EXPECT_EQ(order, (std::vector<std::string>{"end", "save"}));
    // The request made after the save is still waiting, and it carries the scene number given to
    // GameRestart.
    EXPECT_EQ(requests.TakeLoadRequest(), 0);
}

TEST(Screens, CloseOnExitAndOpenWithTheirStates) {
    SpineWorld w;
    w.State(GameStateID::Loading, "Loading");
    w.State(GameStateID::Game, "Game");
    engine::GameObject& canvas = w.scene.CreateObject("Canvas");
    engine::GameObject& holder = w.scene.CreateObject("GameScreen", &canvas);
    engine::GameObject& panel = w.scene.CreateObject("Panel", &holder);
    engine::GameObject& hint = w.scene.CreateObject("Hint", &canvas);
    auto& screen = holder.AddComponent<TestScreen>();
    screen.shouldOpenWithState = true;
    screen.statesToOpenWith = {GameStateID::Game};
    screen.elementsToHideOnOpen = {&hint};
    engine::GameObject& manualHolder = w.scene.CreateObject("Manual", &canvas);
    engine::GameObject& manualPanel = w.scene.CreateObject("Panel", &manualHolder);
    // Its state settings are left at their defaults, so entering Game must not open it.
    manualHolder.AddComponent<Corvel::UIScreen>();

    w.Launch({GameStateID::Loading, GameStateID::Game});
    w.Step();
    EXPECT_TRUE(panel.activeSelf()) << "opened by entering Game";
    EXPECT_TRUE(holder.activeSelf()) << "the first child is the screen, not the holder";
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FALSE(manualPanel.activeSelf()) << "closed at start and never opened by a state";
    EXPECT_EQ(&Corvel::UIManager::GetUIScreen<TestScreen>(), &screen);

    w.bootstrap->ChangeGameState(GameStateID::Loading);
    // No step comes between, so the screen has to close within ChangeGameState itself.
    EXPECT_FALSE(panel.activeSelf());
}

TEST(CameraInstaller, AdaptsTheFieldOfViewToTheScreenAspect) {
    // 60 degrees composed for 1080x1920, shown on 1080x2400.
    const float adapted = Corvel::CameraInstaller::AdaptedValue(60.0f, 1080.0f / 1920.0f, 0.45f);
    // The aspect falls from 0.5625 to 0.45, a factor of 1.25. The tangent of the 30 degree half
    // angle grows by that factor, from 0.577 to 0.722, which gives a half angle of 35.8 degrees
    // and 71.6 in all. The horizontal view stays as composed.
    const float expected = 2.0f * std::atan(std::tan(30.0f * 0.017453292f) * 1.25f) * 57.29578f;
    EXPECT_NEAR(adapted, expected, 1e-3f);
    EXPECT_NEAR(adapted, 71.6f, 0.05f);
}

TEST(CameraInstaller, ClampsTheTargetAspectNotTheScreens) {
    engine::Scene scene;
    auto& installer = scene.CreateObject("i").AddComponent<Corvel::CameraInstaller>();
    installer.targetResolution = {1080, 1920};
    installer.clampAspectRatio = true;
    // 1080 / 1920 is 0.5625: below this range, so it rises to 0.6, and above the next one, so it
    // drops to 0.5. The scene has no ScreenInfo, so the screen plays no part.
    installer.screenRatioClamp = {0.6f, 0.8f};
    EXPECT_FLOAT_EQ(installer.TargetAspect(), 0.6f);
    installer.screenRatioClamp = {0.3f, 0.5f};
    EXPECT_FLOAT_EQ(installer.TargetAspect(), 0.5f);
    installer.clampAspectRatio = false;
    EXPECT_FLOAT_EQ(installer.TargetAspect(), 0.5625f);
}

TEST(CameraInstaller, ResizesRecordedCamerasWithoutCompoundingAndLogs) {
    engine::Scene scene;
    scene.AddModule<engine::ScreenInfo>(1080, 2400);
    engine::LogCapture log(scene.log());
    auto& camera = scene.CreateObject("cam").AddComponent<engine::Camera>();
    auto& installer = scene.CreateObject("i").AddComponent<Corvel::CameraInstaller>();
    installer.scaleFOV = true;
    installer.allCameras = true;
    installer.targetResolution = {1080, 1920};
    installer.Process();
    const float once = camera.fieldOfView;
    // Each resize must start from the recorded original angle. Scaling the 71.6 degrees again
    // would give about 84.
    installer.Resize();
    EXPECT_FLOAT_EQ(camera.fieldOfView, once);
    EXPECT_NEAR(once, 71.6f, 0.05f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Current screen size is 1080x2400. Aspect ratio is 0.45"));
    // Process has already recorded this camera because allCameras is set, so adding it by hand is
    // reported as a repeat.
    installer.AddCamera(camera, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Camera was already added"));
    installer.scaleFOV = false;
    installer.Resize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Resize is disabled in Installer's settings"));
}
