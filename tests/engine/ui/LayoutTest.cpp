/*
 * Checks where UI elements land, in canvas units, screen pixels and world units. The tests build
 * small trees with UiScene, set anchors, pivots, sizes and transforms, and read the rectangles
 * back. Screen canvases scale by screen height over 1920, so most expected pixels are canvas units
 * times that factor. The last test covers a world-space canvas, whose units go through its
 * object's transform instead.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiLayout.h"

using namespace uitest;

namespace {

// The assertion leaves only this helper, which keeps an empty optional from being dereferenced
// below; the calling test carries on.
void ExpectRect(const std::optional<UiRect>& actual, UiRect expected, float tolerance = 1e-3f) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual->min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual->size.x, expected.size.x, tolerance);
    EXPECT_NEAR(actual->size.y, expected.size.y, tolerance);
}

// An element's size is its anchor span in the parent plus sizeDelta. Its pivot then sits at
// position from the anchor point.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect pixelsAtReference;  // on a 1080 x 1920 screen
};

// For "upper right inset" the pivot is at (1080 - 10, 1920 - 20) and the size is (100, 50), so the
// lower left corner is (970, 1850). For "stretch with margins" the width is 1080 - 40 = 1040,
// centred, which leaves 20 on each side.
const LayoutCase kCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {{440, 910}, {200, 100}}},
    {"lower left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {100, 50}}},
    {"upper right inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {{970, 1850}, {100, 50}}},
    {"pivot off centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.25f, 1},
     {0, 0},
     {200, 100},
     {{490, 860}, {200, 100}}},
    {"stretch with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {{20, 20}, {1040, 1880}}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {{0, 30}, {1080, 120}}},
};

}  // namespace

// The same layout on a screen of half the height is the same picture at half the pixels.
TEST(UiLayout, AnchorsAndPivotPlaceElementsScaledByScreenHeight) {
    for (int height : {1920, 960}) {
        // Multiplying before dividing keeps the integer width exact: 960 * 1080 / 1920 = 540.
        UiScene ui(height * 1080 / 1920, height);
        Canvas& canvas = ui.AddCanvas();
        const float scale = static_cast<float>(height) / 1920.0f;
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), scale);
        for (const LayoutCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " at height " + std::to_string(height));
            RectTransform& r = ui.AddRect(canvas.gameObject(), c.name, c.anchorMin, c.pivot,
                                          c.position, c.sizeDelta);
            // AddRect sets both anchors to the same point, so a stretched case needs its second
            // anchor set afterwards, before the rectangle is read.
            r.anchorMax = c.anchorMax;
            ExpectRect(r.screenRect(),
                       {c.pixelsAtReference.min * scale, c.pixelsAtReference.size * scale});
        }
    }
}

TEST(UiLayout, ResizingTheScreenRescalesByHeightAndKeepsEdgeAnchors) {
    UiScene ui(1080, 1920);
    Canvas& canvas = ui.AddCanvas();
    RectTransform& corner =
        ui.AddRect(canvas.gameObject(), "Corner", {1, 1}, {1, 1}, {-10, -20}, {100, 50});
    ExpectRect(corner.screenRect(), {{970, 1850}, {100, 50}});

    // Landscape at half height: the canvas is 1920 units tall and 3840 wide.
    ui.screen.Resize(1920, 960);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.size(), Vec2(3840, 1920));
    // In canvas units the corner starts at (3840 - 10 - 100, 1920 - 20 - 50) = (3730, 1850), and
    // half of that is (1865, 925).
    ExpectRect(corner.screenRect(), {{1865, 925}, {50, 25}});
}

TEST(UiLayout, ChildrenLayOutInTheirParentAndFollowItsTransform) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    RectTransform& panel =
        ui.AddRect(canvas.gameObject(), "Panel", {0, 0}, {0, 0}, {100, 200}, {400, 300});
    RectTransform& child =
        ui.AddRect(panel.gameObject(), "Child", {0, 1}, {0, 1}, {10, -10}, {50, 50});
    // This rectangle is relative to the element's own pivot. With the pivot at the top left, the
    // box hangs from y = 0 down to -50.
    ExpectRect(child.rect(), {{0, -50}, {50, 50}});
    // The child's top is 10 below the panel's, at 200 + 300 - 10 = 490 canvas units, so its lower
    // left is (110, 440). At scale 0.5 that is pixel (55, 220).
    ExpectRect(child.screenRect(), {{55, 220}, {25, 25}});

    // An object without a RectTransform fills its parent.
    GameObject& group = ui.scene.CreateObject("Group", &panel.gameObject());
    ExpectRect(FrameOf(group)->quad().Bounds(), {{50, 100}, {200, 150}});

    // The parent's scale (about its pivot) carries its children with it.
    panel.transform().SetLocalScale(Vec3(2, 2, 1));
    // The panel's pivot stays at (100, 200) while the child's offset (10, 240) doubles, giving
    // (120, 680) in canvas units and (60, 340) in pixels.
    ExpectRect(child.screenRect(), {{60, 340}, {50, 50}});

    // A quarter turn about the pivot swaps the extents of the bounds.
    panel.transform().SetLocalScale(Vec3(1));
    // The scale is back at 1 here, so the panel's 200 by 150 pixels become 150 by 200 through the
    // turn alone.
    panel.transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    const UiRect turned = *panel.screenRect();
    EXPECT_NEAR(turned.size.x, 150, 1e-3f);
    EXPECT_NEAR(turned.size.y, 200, 1e-3f);
}

TEST(UiLayout, SetScreenPositionPutsThePivotOnThePixel) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    RectTransform& panel =
        ui.AddRect(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {400, 300});
    panel.transform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
    RectTransform& knob =
        ui.AddRect(panel.gameObject(), "Knob", {0, 0}, {0.5f, 0.5f}, {0, 0}, {60, 60});

    // The panel's offset and its scale of 1.5 both have to be undone to find the knob's position.
    // The knob's pivot is its centre, so the centre of its rectangle shows where the pivot landed.
    ASSERT_TRUE(knob.SetScreenPosition({100, 150}));
    const UiRect r = *knob.screenRect();
    EXPECT_NEAR(r.center().x, 100, 1e-3f);
    EXPECT_NEAR(r.center().y, 150, 1e-3f);

    // On a plain lower-left anchored element this is pixels times reference / screen height.
    RectTransform& base =
        ui.AddRect(canvas.gameObject(), "Base", {0, 0}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    base.SetScreenPosition({100, 150});
    // The screen is 960 high, so one pixel is 1920 / 960 = 2 canvas units.
    EXPECT_NEAR(base.anchoredPosition.x, 200, 1e-3f);
    EXPECT_NEAR(base.anchoredPosition.y, 300, 1e-3f);

    // Outside a canvas there is no screen to place on.
    RectTransform& loose = ui.scene.CreateObject("Loose").AddComponent<RectTransform>();
    EXPECT_FALSE(loose.SetScreenPosition({1, 1}));
    EXPECT_FALSE(loose.screenRect().has_value());
}

TEST(UiLayout, WorldCanvasLiesInItsObjectsPlaneInWorldUnits) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas("ZoneCanvas");
    canvas.renderMode = RenderMode::WorldSpace;
    RectTransform& size = canvas.gameObject().AddComponent<RectTransform>();
    // This sizes the canvas itself. The Fill object has no RectTransform, so it takes the whole
    // 200 by 100 area, centred on the origin.
    size.sizeDelta = {200, 100};
    Transform& t = canvas.transform();
    t.SetPosition({10, 0, 5});
    t.SetEulerAngles({90, 0, 0});
    t.SetLocalScale(Vec3(0.01f));
    GameObject& fill = ui.scene.CreateObject("Fill", &canvas.gameObject());

    const UiFrame frame = *FrameOf(fill);
    ExpectRect(frame.quad().Bounds(), {{-100, -50}, {200, 100}});
    // The canvas units only become world units through the object's transform.
    EXPECT_FALSE(size.screenRect().has_value());
    const Mat4 world = CanvasToWorld(canvas);
    for (Vec2 corner : frame.quad().Corners()) {
        const Vec3 p = Vec3(world * Vec4(corner, 0, 1));
        // A quarter turn about x lays the canvas flat, so its height runs along world z. At scale
        // 0.01 the half extents 100 and 50 become 1.0 and 0.5 around (10, 0, 5).
        EXPECT_NEAR(p.y, 0, 1e-4f);
        EXPECT_NEAR(std::abs(p.x - 10), 1.0f, 1e-4f);
        EXPECT_NEAR(std::abs(p.z - 5), 0.5f, 1e-4f);
    }
}
