/*
 * Loads the shipped demo scene with the real loaders, steps it once and checks what it then holds:
 * renderers, a main light, two global floats, the camera's place and a button that counts clicks.
 * The modules go into the scene before the content is instantiated, and the first step comes
 * before the checks. Clicks then travel from queued pointer events through further steps to the
 * label's text.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ContentFixture.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/ContentAccess.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiText.h"

using namespace graphicstest;
using namespace engine;

TEST(DemoScene, LoadsWithLitCirclesACameraShotAndACountingButton) {
    GraphicsContent content(ShippedContent());
    Scene scene;
    scene.AddModule<ScreenInfo>(540, 960);
    scene.AddModule<ContentAccess>(content.registry, content.resources.get());
    Input& input = scene.AddModule<Input>();
    InstallGraphicsModules(scene);
    GameObject& root = content.resources->Instantiate(scene, "Scenes/Demo");
    scene.Step(1.0f / 60.0f);

    GraphicsModule& graphics = scene.Module<GraphicsModule>();
    EXPECT_GT(graphics.meshRenderers().size(), 5u);
    EXPECT_EQ(graphics.meshDataRenderers().size(), 1u);
    EXPECT_NE(graphics.mainLight(), nullptr);
    // A global that was not set reads as 0 here, so it fails the same check as a radius of zero.
    EXPECT_GT(graphics.globals().getFloat("_Radius1").value_or(0), 0.0f);
    EXPECT_GT(graphics.globals().getFloat("_Radius2").value_or(0), 0.0f);

    // The camera stands at the main shot's offset from the player.
    const Vec3 player = root.FindByPath("Player")->transform().position();
    const Camera* camera = scene.FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    const Vec3 eye = camera->transform().position();
    EXPECT_GT(eye.y, player.y + 5.0f);
    EXPECT_LT(eye.z, player.z);

    GameObject* button = FindByUiPath(scene, "Canvas/Counter");
    GameObject* label = FindByUiPath(scene, "Canvas/Counter/Label");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<UiText>()->text, "Clicks: 0");
    const auto rect = button->GetComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(rect);
    const Vec2 centre = rect->center();
    // Press and release are queued for separate steps. Two rounds take the label from "Clicks: 0"
    // to "Clicks: 2", which also shows that one click counts once.
    for (int click = 0; click < 2; ++click) {
        input.Queue(PointerDown{centre});
        scene.Step(1.0f / 60.0f);
        input.Queue(PointerUp{centre});
        scene.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(label->GetComponent<UiText>()->text, "Clicks: 2");
}
