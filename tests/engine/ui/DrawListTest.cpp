/*
 * Checks what BuildUiDrawList makes of a scene: which graphics are listed, in what order, and with
 * what geometry, colours and settings. Most tests build a UiScene, change its components and read
 * the resulting list. A list is a snapshot, so it has to be built again after a change. World
 * canvases take a second step, in which ProjectWorldItems turns their items into screen items in
 * place. The last test holds lists built with a shape cache or without triangles against a full
 * build.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "UiTestScene.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

using namespace uitest;

namespace {

// Reads each item's source without a check, so it is meant for lists where every item comes from
// an object.
std::vector<std::string> Sources(const UiDrawList& list) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : list.items)
        names.push_back(item.source->name());
    return names;
}

// Adds up the triangles, three vertices each, by half the cross product of two edges. The absolute
// value makes the winding irrelevant. A 200 by 200 rectangle of two triangles gives 20000 + 20000
// = 40000. Overlapping triangles would count twice.
float TriangleArea(const UiDrawItem& item) {
    float area = 0.0f;
    // Written as i + 2 < size because size - 2 would wrap around for an empty list, the size being
    // unsigned.
    for (std::size_t i = 0; i + 2 < item.triangles.size(); i += 3) {
        const Vec2 a = item.triangles[i + 1].position - item.triangles[i].position;
        const Vec2 b = item.triangles[i + 2].position - item.triangles[i].position;
        area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

}  // namespace

// The canvases are added out of order, as 2, -1 and 0, so the sorting must come from the numbers.
// Within Top a parent comes before its child and the child before the parent's next sibling:
// Panel, Icon, Badge.
TEST(UiDrawList, DrawsCanvasesBySortingOrderThenTheHierarchy) {
    UiScene ui;
    Canvas& top = ui.AddCanvas("Top", 2);
    Canvas& bottom = ui.AddCanvas("Bottom", -1);
    Canvas& middle = ui.AddCanvas("Middle", 0);
    UiImage& panel = ui.AddImage(top.gameObject(), "Panel", {0, 0}, 400);
    ui.AddImage(panel.gameObject(), "Icon", {0, 0}, 100);
    ui.AddImage(top.gameObject(), "Badge", {0, 0}, 50);
    ui.AddImage(bottom.gameObject(), "Sky", {0, 0}, 50);
    ui.AddImage(middle.gameObject(), "Hud", {0, 0}, 50);
    // Left out: hidden objects, disabled and fully transparent graphics, empty texts.
    ui.AddImage(top.gameObject(), "Hidden", {0, 0}, 50).gameObject().SetActive(false);
    ui.AddImage(top.gameObject(), "Off", {0, 0}, 50).SetEnabled(false);
    ui.AddImage(top.gameObject(), "Clear", {0, 0}, 50).color.a = 0.0f;
    ui.scene.CreateObject("Label", &top.gameObject()).AddComponent<UiText>();

    EXPECT_EQ(Sources(BuildUiDrawList(ui.scene)),
              (std::vector<std::string>{"Sky", "Hud", "Panel", "Icon", "Badge"}));
}

// Builds the same scene twice, once with the scene's canvas list and once without it, and expects
// the same root canvases in the same order. The build goes through the ways a canvas can enter,
// leave or change place: new parents, switching off and on, hidden parents and destruction.
TEST(UiDrawList, TheSceneCanvasListGivesTheCanvasesAWalkOfTheSceneFinds) {
    auto build = [](UiScene& ui) {
        Canvas& late = ui.AddCanvas("Late", 1);
        ui.AddCanvas("Tied", 1);
        ui.AddCanvas("First", -2);
        GameObject& holder = ui.scene.CreateObject("Holder");
        Canvas& inner = ui.AddCanvas("Inner", 1);
        inner.gameObject().SetParent(&holder);
        // Nested starts out as a root canvas and stops being one when it goes under Outer, so it
        // must not appear in the result.
        ui.AddCanvas("Nested").gameObject().SetParent(&ui.AddCanvas("Outer", 3).gameObject());
        ui.AddCanvas("Off").SetEnabled(false);
        GameObject& hidden = ui.scene.CreateObject("Hidden");
        ui.AddCanvas("Under Hidden").gameObject().SetParent(&hidden);
        // The canvas below stays enabled itself; it drops out because its parent is inactive.
        hidden.SetActive(false);
        ui.AddCanvas("Gone").gameObject().SetActive(false);
        ui.scene.Destroy(ui.AddCanvas("Destroyed").gameObject());
        // Moved behind the others after it was switched on.
        late.gameObject().SetParent(&ui.scene.CreateObject("After"));
        Canvas& back = ui.AddCanvas("Back On");
        // Switching off and on again must list the canvas once, not twice.
        back.SetEnabled(false);
        back.SetEnabled(true);
    };
    auto names = [](const std::vector<Canvas*>& canvases) {
        std::vector<std::string> out;
        for (const Canvas* c : canvases)
            out.push_back(c->gameObject().name());
        return out;
    };
    UiScene listed(1080, 1920, true), walked(1080, 1920, false);
    build(listed);
    build(walked);
    EXPECT_EQ(names(RootCanvases(listed.scene)), names(RootCanvases(walked.scene)));
    // Tied, Inner and Late share the order 1 and so follow the hierarchy. Late was created first
    // but comes last of the three, because its new parent After stands behind Holder.
    EXPECT_EQ(names(RootCanvases(listed.scene)),
              (std::vector<std::string>{"First", "Back On", "Tied", "Inner", "Late", "Outer"}));
    // A frame must not disturb the order or bring back a canvas that was left out.
    listed.Frame();
    walked.Frame();
    EXPECT_EQ(names(RootCanvases(listed.scene)), names(RootCanvases(walked.scene)));
}

TEST(UiDrawList, ImageGeometryFillsItsRectInScreenPixels) {
    // This screen is half of 1080 by 1920, so the 400 units below become 200 pixels.
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    UiImage& bar = ui.AddImage(canvas.gameObject(), "Bar", {0, 0}, 400);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    bar.color = {0.2f, 0.4f, 0.6f, 0.8f};
    UiImage& coin = ui.AddImage(canvas.gameObject(), "Coin", {0, 0}, 400);
    coin.sprite = "coin";
    UiImage& photo = ui.AddImage(canvas.gameObject(), "Photo", {0, 0}, 400);
    photo.sprite = "Portraits/Helper";

    const UiDrawList list = BuildUiDrawList(ui.scene);
    ASSERT_EQ(list.items.size(), 3u);
    const UiDrawItem& barItem = list.items[0];
    EXPECT_EQ(barItem.space, UiSpace::Screen);
    EXPECT_EQ(barItem.sprite, "white");
    // The quad is the whole rectangle even when partly filled: centred on (270, 480) and 200 wide,
    // it starts at (170, 380). Only the triangles and the unit window are cut to the fill.
    EXPECT_EQ(barItem.quad.Bounds(), (UiRect{{170, 380}, {200, 200}}));
    EXPECT_NEAR(TriangleArea(barItem), 200 * 200 * 0.25f, 1e-2f);
    EXPECT_EQ(barItem.unitWindow, (UiRect{{0, 0}, {0.25f, 1}}));
    EXPECT_FALSE(barItem.radial.has_value());
    for (const UiVertex& v : barItem.triangles) {
        EXPECT_EQ(v.color, bar.color);
        // A quarter of 200 pixels is 50, so no vertex lies right of 220.
        EXPECT_LE(v.position.x, 170 + 50 + 1e-3f);
        // The uv spans the whole rectangle, not the filled part, so it stops at 0.25 here instead
        // of being stretched to 1.
        EXPECT_NEAR(v.position.x, 170 + 200 * v.uv.x, 1e-3f);
        EXPECT_NEAR(v.position.y, 380 + 200 * v.uv.y, 1e-3f);
    }

    // A shape keeps its shades as darker tints of the colour.
    const UiDrawItem& coinItem = list.items[1];
    EXPECT_EQ(coinItem.sprite, "coin");
    EXPECT_TRUE(coinItem.texture.empty());
    // The coin's own colour is left white, so a red below 1 can only come from the shape's shades.
    bool darker = false;
    for (const UiVertex& v : coinItem.triangles)
        darker = darker || v.color.r < 1.0f;
    EXPECT_TRUE(darker);

    // A name that is no shape goes to the renderer as a texture on the plain rectangle.
    EXPECT_EQ(list.items[2].sprite, "white");
    EXPECT_EQ(list.items[2].texture, "Portraits/Helper");
    EXPECT_NEAR(TriangleArea(list.items[2]), 200 * 200, 1e-2f);
}

TEST(UiDrawList, RadialFillAndTextCarryTheirSettings) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    UiImage& timer = ui.AddImage(canvas.gameObject(), "Timer", {0, 0}, 400);
    timer.type = ImageType::Filled;
    // With no fill method set, the image fills as a pie.
    timer.fillAmount = 0.0f;
    UiText& label =
        ui.AddRect(canvas.gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80})
            .gameObject()
            .AddComponent<UiText>();
    label.text = "36";
    label.fontSize = 40;
    label.alignment = TextAnchor::UpperLeft;

    UiDrawList list = BuildUiDrawList(ui.scene);
    ASSERT_EQ(list.items.size(), 1u);  // an empty pie draws nothing
    EXPECT_EQ(list.items[0].kind, UiDrawKind::Text);
    EXPECT_EQ(list.items[0].text, "36");
    EXPECT_FLOAT_EQ(list.items[0].fontSize, 20);  // pixels at half scale
    EXPECT_EQ(list.items[0].alignment, TextAnchor::UpperLeft);

    // The timer now has something to draw and takes the place before the label, as it does in the
    // hierarchy.
    timer.fillAmount = 0.4f;
    timer.clockwise = false;
    list = BuildUiDrawList(ui.scene);
    ASSERT_EQ(list.items.size(), 2u);
    ASSERT_TRUE(list.items[0].radial.has_value());
    EXPECT_FLOAT_EQ(list.items[0].radial->amount, 0.4f);
    EXPECT_EQ(list.items[0].radial->origin, Origin360::Top);
    EXPECT_FALSE(list.items[0].radial->clockwise);
}

// Follows a world canvas from its placement in the scene, through the projection, to its place on
// the screen, then checks the order by depth and the case behind the camera.
TEST(UiDrawList, WorldCanvasItemsCarryTheirPlacementAndProjectToTheScreen) {
    UiScene ui(1000, 1000);
    Canvas& world = ui.AddCanvas("HealthBar");
    world.renderMode = RenderMode::WorldSpace;
    world.gameObject().AddComponent<RectTransform>().sizeDelta = {200, 100};
    world.transform().SetPosition({0, 0, 10});
    world.transform().SetLocalScale(Vec3(0.01f));
    ui.scene.CreateObject("Fill", &world.gameObject()).AddComponent<UiImage>();
    // The order of -5 puts the overlay's icon first in the list as built; the projection then has
    // to move the world item in front of it.
    Canvas& hud = ui.AddCanvas("Hud", -5);
    ui.AddImage(hud.gameObject(), "Icon", {0, 0}, 100);

    UiDrawList list = BuildUiDrawList(ui.scene);
    ASSERT_EQ(list.items.size(), 2u);
    const UiDrawItem& fill = list.items[1];
    EXPECT_EQ(fill.space, UiSpace::World);
    // The upper corner is at (100, 50) in canvas units; scaled by 0.01 and moved by 10 along z it
    // ends at (1, 0.5, 10).
    const Vec4 corner = fill.world * Vec4(fill.quad.At({1, 1}), 0, 1);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.5f, 1e-5f);
    EXPECT_NEAR(corner.z, 10.0f, 1e-5f);

    // Seen by a camera at the origin looking along +z with a 90 degree view, the bar's centre is
    // the screen centre and its width is a tenth of the screen.
    const Mat4 view = glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Mat4 projection = glm::perspectiveLH(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    // At a distance of 10 a 90 degree view is 20 units wide, so the bar of 2 by 1 covers 2/20 and
    // 1/20 of the 1000 pixels: 100 by 50.
    ProjectWorldItems(list, projection * view, {1000, 1000});
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].source->name(), "Fill");  // world items go under the overlay
    EXPECT_EQ(list.items[0].space, UiSpace::Screen);
    EXPECT_TRUE(list.items[0].upright) << "drawn as seen, not turned with its canvas";
    EXPECT_FALSE(list.items[1].upright);
    const UiRect seen = list.items[0].quad.Bounds();
    EXPECT_NEAR(seen.center().x, 500, 1e-2f);
    EXPECT_NEAR(seen.center().y, 500, 1e-2f);
    EXPECT_NEAR(seen.size.x, 100, 1e-2f);
    EXPECT_NEAR(TriangleArea(list.items[0]), 100 * 50, 1e-1f);

    // A farther canvas goes under a nearer one, whatever the hierarchy says.
    Canvas& far = ui.AddCanvas("Far");
    far.renderMode = RenderMode::WorldSpace;
    far.transform().SetPosition({0, 0, 20});
    ui.scene.CreateObject("Sign", &far.gameObject()).AddComponent<UiImage>();
    // The earlier list already holds projected items, so a new one is built before projecting
    // again.
    list = BuildUiDrawList(ui.scene);
    ProjectWorldItems(list, projection * view, {1000, 1000});
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"Sign", "Fill", "Icon"}));

    // Behind the camera it is not drawn at all.
    far.gameObject().SetActive(false);
    world.transform().SetPosition({0, 0, -10});
    list = BuildUiDrawList(ui.scene);
    ProjectWorldItems(list, projection * view, {1000, 1000});
    EXPECT_EQ(Sources(list), std::vector<std::string>{"Icon"});
}

// Builds each state three ways: in full, without triangles, and with triangles from the cache. The
// three must agree in every frame, also when an amount such as 0.25 comes back after others.
TEST(UiDrawList, KeptShapesAndNoTrianglesListTheSameItemsFrameAfterFrame) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    UiImage& timer = ui.AddImage(canvas.gameObject(), "Timer", {0, 0}, 400);
    timer.sprite = "circle";
    timer.type = ImageType::Filled;
    UiImage& panel = ui.AddImage(canvas.gameObject(), "Panel", {0, 0}, 100);
    panel.sprite = "panel";
    UiShapeCache cache;
    // An amount of 0 keeps nothing, so the timer is left out in that frame.
    for (const float amount : {0.25f, 0.0f, 1.0f, 0.25f, 0.6f}) {
        SCOPED_TRACE(amount);
        timer.fillAmount = amount;
        // The panel's width follows the amount, from 100 to 1100, so a shape kept for one width
        // would show up wrong at another.
        panel.gameObject().GetComponent<RectTransform>()->sizeDelta = {100 + 1000 * amount, 100};
        const UiDrawList full = BuildUiDrawList(ui.scene);
        const UiDrawList lean = BuildUiDrawList(ui.scene, {.triangles = false, .shapes = &cache});
        // Stops the test on a mismatch, since the loop reads both lists by the same index.
        ASSERT_EQ(Sources(lean), Sources(full));
        for (std::size_t i = 0; i < full.items.size(); ++i) {
            EXPECT_TRUE(lean.items[i].triangles.empty());
            EXPECT_EQ(lean.items[i].quad.Bounds(), full.items[i].quad.Bounds());
            EXPECT_EQ(lean.items[i].unitWindow, full.items[i].unitWindow);
            EXPECT_EQ(lean.items[i].radial.has_value(), full.items[i].radial.has_value());
        }
        // The kept shape is the one built afresh.
        const UiDrawList kept = BuildUiDrawList(ui.scene, {.triangles = true, .shapes = &cache});
        ASSERT_EQ(kept.items.size(), full.items.size());
        for (std::size_t i = 0; i < full.items.size(); ++i) {
            ASSERT_EQ(kept.items[i].triangles.size(), full.items[i].triangles.size());
            for (std::size_t v = 0; v < full.items[i].triangles.size(); ++v)
                EXPECT_EQ(kept.items[i].triangles[v].position, full.items[i].triangles[v].position);
        }
    }
    // A fill that moves every frame does not make the cache grow without end.
    for (int frame = 0; frame < 3 * static_cast<int>(UiShapeCache::kLimit); ++frame) {
        // Each frame asks for another amount between 0 and 1, three times as many as the cache may
        // hold, so it has to let shapes go.
        timer.fillAmount = static_cast<float>(frame) / (3 * UiShapeCache::kLimit);
        BuildUiDrawList(ui.scene, {.triangles = false, .shapes = &cache});
        ASSERT_LE(cache.size(), UiShapeCache::kLimit);
    }
}
