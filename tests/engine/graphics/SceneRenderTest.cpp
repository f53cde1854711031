/*
 * Builds scenes, turns them into a RenderFrame with SceneRenderer, and checks the outcome in two
 * ways: as pixels read back from an offscreen window, and as the frame description alone. DemoBits
 * puts the shared content into a GraphicsWorld. Build fills the frame from the scene, render draws
 * it with the assets and globals SceneRenderer holds, and readPixels returns the image. Where the
 * canvas layout is checked, a world frame runs before Build.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/LitCircle.h"
#include "engine/graphics/MainLight.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

using namespace graphicstest;

namespace {

// One sixth of the 1080 x 1920 canvas reference, so expected UI pixels are reference units divided
// by 6.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct Rgb {
    int r, g, b;
    // Runs from 0 for black to 765 for white; the title check counts anything above 720 as white.
    int sum() const { return r + g + b; }
};

Rgb At(const Image& image, Vec2 pixel) {
    // Pixels count from the bottom left; image rows from the top.
    const int x = static_cast<int>(pixel.x);
    // For a height of 320, pixel y 0 is row 319 and y 319 is row 0. A y of 320 would give row -1,
    // so callers must stay inside the image.
    const int y = image.height - 1 - static_cast<int>(pixel.y);
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// A lit green field seen from above and behind, two lit circles on it, and a screen canvas
// (1080 x 1920 reference) with a red button at the lower right and a white title at the top.
struct DemoBits {
    explicit DemoBits(GraphicsWorld& w) : w(w) {
        GameObject& field =
            w.AddMesh("Field", PrimitiveMesh::Plane, "Grass", {0, 0, 0}).gameObject();
        field.transform().SetLocalScale({40, 1, 40});
        GameObject& sun = w.scene.CreateObject("Sun");
        // Almost straight down: the small z keeps the direction off the vertical, where a look
        // rotation around a vertical up axis has no single answer.
        sun.transform().SetRotation(LookRotation({0, -1, 0.01f}));
        MainLight& light = sun.AddComponent<MainLight>();
        light.color = Vec3(0.8f);
        light.ambient = Vec3(0.2f);
        int slot = 0;
        for (Vec3 at : {Vec3(-2.5f, 0, 1), Vec3(2.5f, 0, 3)}) {
            GameObject& lamp = w.scene.CreateObject("Lamp");
            lamp.transform().SetPosition(at);
            LitCircle& circle = lamp.AddComponent<LitCircle>();
            // Slots count from 1, so the two lamps get 1 and 2.
            circle.slot = ++slot;
            circle.radius = 1.5f;
        }
        camera = &w.AddCamera({0, 10, -8}, {0, 0, 1});
        camera->fieldOfView = 50.0f;

        Canvas& canvas = w.scene.CreateObject("Canvas").AddComponent<Canvas>();
        // Anchor {1, 0} is the lower right corner; the offset moves the button 60 units left and
        // 60 up from it.
        button = &Rect(canvas.gameObject(), "Button", {1, 0}, {-60, 60}, {420, 240});
        UiImage& image = button->gameObject().AddComponent<UiImage>();
        image.color = {1, 0, 0, 1};
        button->gameObject().AddComponent<Button>();
        // Anchor {0.5, 1} is the middle of the top edge; the title hangs 60 units below it.
        title = &Rect(canvas.gameObject(), "Title", {0.5f, 1}, {0, -60}, {1000, 300});
        UiText& text = title->gameObject().AddComponent<UiText>();
        text.text = "HELLO";
        text.fontSize = 200;
        text.color = {1, 1, 1, 1};
    }

    RectTransform& Rect(GameObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
        RectTransform& r = w.scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the full size and not a difference from the
        // parent's. Putting the pivot on that point too makes anchoredPosition the gap between the
        // parent's corner or edge and the rect's own.
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return r;
    }

    // Borrowed: the world must outlive this struct, and the pointers below lead to components in
    // its scene.
    GraphicsWorld& w;
    Camera* camera = nullptr;
    RectTransform* button = nullptr;
    RectTransform* title = nullptr;
};

class SceneRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before the window is made, since SDL picks its video driver when it starts;
        // the offscreen driver needs no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window_ = std::make_unique<Window>(WindowOptions{"test", {kWidth, kHeight}, false});
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no offscreen GL ES 3 context: " << e.what();
        }
        renderer_ = std::make_unique<Renderer>();
    }
    void TearDown() override {
        // The renderer goes first, while the window and its GL context still exist. After a
        // skipped SetUp both pointers are empty and reset does nothing.
        renderer_.reset();
        window_.reset();
    }

    Image Draw(Scene& scene) {
        scenes_.Build(scene, frame_);
        renderer_->render(frame_, scenes_.assets(), scenes_.globals());
        return renderer_->readPixels();
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    SceneRenderer scenes_;
    // Refilled by each Draw and kept afterwards, so a test can project world points with the very
    // matrices the image was drawn with.
    RenderFrame frame_;
};

}  // namespace

TEST_F(SceneRender, LitCirclesAreBrighterThanTheNightAndTheUiSitsWhereItsRectsSay) {
    GraphicsWorld w(kWidth, kHeight);
    DemoBits demo(w);
    w.Frame();
    const Image image = Draw(w.scene);
    ASSERT_EQ(image.width, kWidth);
    // The button and the five letters of "HELLO", in one draw from the atlas.
    EXPECT_EQ(renderer_->stats().overlayQuads, 6);
    EXPECT_EQ(renderer_->stats().overlayDrawCalls, 1);

    const Mat4 vp = frame_.projection * frame_.view;
    // The result of worldToScreen is dereferenced directly, so pass only points that lie in front
    // of the camera.
    auto screen = [&](Vec3 p) { return *worldToScreen(vp, frame_.viewport, p); };
    const Rgb lit = At(image, screen({-2.5f, 0, 1}));
    const Rgb lit2 = At(image, screen({2.5f, 0, 3}));
    // This point is about 3.9 units from the first lamp and 5.6 from the second, well outside
    // their radius of 1.5.
    const Rgb dark = At(image, screen({0, 0, -2}));
    EXPECT_GT(lit.g, 100);
    EXPECT_GT(lit.sum(), dark.sum() * 3 / 2);
    EXPECT_GT(lit2.sum(), dark.sum() * 3 / 2);

    // The button: 420 x 240 reference units at 1/6 scale, 10 pixels in from the lower right.
    const UiRect button{{kWidth - 10 - 70, 10}, {70, 40}};
    EXPECT_EQ(demo.button->screenRect(), button);
    const Rgb red = At(image, button.center());
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g + red.b, 60);
    // Reads pixel (97, 30): a button reaching three pixels too far left would replace the field's
    // red with its own.
    EXPECT_EQ(At(image, button.min + Vec2(-3, 20)).r, dark.r);  // just left of it: the field

    // The title's letters: white pixels inside its rect, none below it.
    const UiRect title = *demo.title->screenRect();
    int white = 0;
    for (int y = static_cast<int>(title.min.y); y < static_cast<int>(title.max().y); ++y)
        for (int x = static_cast<int>(title.min.x); x < static_cast<int>(title.max().x); ++x)
            if (At(image, Vec2(x, y)).sum() > 720) ++white;
    EXPECT_GT(white, 50);
    // Scans the whole row at y 230; on failure the message gives the first white column.
    for (int x = 0; x < kWidth; ++x)
        ASSERT_LT(At(image, Vec2(x, title.min.y - 30)).sum(), 720) << x;
}

// No GL needed: the frame description alone.
TEST(SceneRenderer, AResizedScreenKeepsTheCanvasScaledByItsHeight) {
    SceneRenderer scenes_;
    RenderFrame frame_;
    GraphicsWorld w(kWidth, kHeight);
    DemoBits demo(w);
    struct Case {
        int width, height;
        float scale;  // pixels per reference unit: height / 1920
    };
    // Doubling only the width leaves the scale at 320 / 1920 = 1/6, while doubling only the height
    // makes it 1/3, so the width plays no part.
    const Case cases[] = {{180, 320, 1.0f / 6}, {360, 320, 1.0f / 6}, {180, 640, 1.0f / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        w.screen.Resize(c.width, c.height);
        w.Frame();
        scenes_.Build(w.scene, frame_);
        EXPECT_EQ(frame_.viewport, glm::ivec2(c.width, c.height));
        ASSERT_EQ(frame_.overlay.size(), 6u);  // the button, then the title's letters
        const OverlayQuad& quad = frame_.overlay[0];
        // At 180 x 640 the button comes to 140 x 80 pixels, and its gap to the corner to 20.
        EXPECT_NEAR(quad.size.x, 420 * c.scale, 1e-3f);
        EXPECT_NEAR(quad.size.y, 240 * c.scale, 1e-3f);
        // Anchored to the lower right corner, 60 units in.
        EXPECT_NEAR(quad.position.x + quad.size.x, c.width - 60 * c.scale, 1e-3f);
        EXPECT_NEAR(quad.position.y, 60 * c.scale, 1e-3f);
    }
}

TEST(SceneRenderer, MaterialsFollowTheLibraryAndANewSceneMapsItsOwnIds) {
    SceneRenderer scenes_;
    RenderFrame frame_;
    GraphicsWorld first(kWidth, kHeight);
    first.AddMesh("Box", PrimitiveMesh::Box, "Rock", {0, 0, 0});
    // Changed after the mesh was added, so the drawn colour shows that Build reads the library's
    // current entry.
    first.graphics.materials().Get("Rock").color = Vec4(1, 0, 1, 1);
    scenes_.Build(first.scene, frame_);
    ASSERT_EQ(frame_.items.size(), 1u);
    EXPECT_EQ(scenes_.assets().material(frame_.items[0].material).color, Vec4(1, 0, 1, 1));

    // The next scene knows only "Lava": its id is the one "Grass" had before.
    GraphicsWorld next(kWidth, kHeight);
    Scene& scene = next.scene;
    next.graphics.materials() = MaterialLibrary();
    Material lava;
    lava.name = "Lava";
    lava.color = {1, 0.3f, 0, 1};
    next.graphics.materials().Set(lava);
    next.AddMesh("Box", PrimitiveMesh::Sphere, "Lava", {0, 0, 0});
    // The same SceneRenderer now meets a second scene: a material mapping kept from the first
    // would show up below as a wrong name or colour.
    scenes_.Build(scene, frame_);
    ASSERT_EQ(frame_.items.size(), 1u);
    const Material& drawn = scenes_.assets().material(frame_.items[0].material);
    EXPECT_EQ(drawn.name, "Lava");
    EXPECT_EQ(drawn.color, lava.color);
    // The object is called "Box" but draws the sphere, so the mesh must follow the primitive and
    // not the object's name.
    EXPECT_EQ(frame_.items[0].mesh, *scenes_.assets().findMesh("Sphere"));
}
