#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/UiRaycast.h"

using namespace uitest;

namespace {

std::vector<std::string> HitNames(const Scene& scene, Vec2 point) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : UiRaycast(scene, point))
        names.push_back(hit.gameObject->name());
    return names;
}

// Two canvases at 1080 x 1920: a back canvas drawn later in the hierarchy but sorted first, and
// a front one with a panel, an icon on it and a later sibling overlapping the icon.
struct Layers : UiScene {
    Layers() {
        Canvas& front = AddCanvas("Front", 1);
        Canvas& back = AddCanvas("Back", 0);
        AddImage(back.gameObject(), "Backdrop", {0, 0}, 1000);
        panel = &AddImage(front.gameObject(), "Panel", {0, 0}, 400);
        icon = &AddImage(panel->gameObject(), "Icon", {0, 0}, 100);
        AddImage(front.gameObject(), "Cover", {50, 0}, 100);
    }
    UiImage* panel;
    UiImage* icon;
};

}  // namespace

TEST(UiRaycast, ListsEveryTargetUnderThePointTopmostFirst) {
    Layers ui;
    const Vec2 centre(540, 960);
    EXPECT_EQ(HitNames(ui.scene, centre),
              (std::vector<std::string>{"Cover", "Icon", "Panel", "Backdrop"}));
    EXPECT_EQ(HitNames(ui.scene, {540 - 190, 960}),
              (std::vector<std::string>{"Panel", "Backdrop"}));
    EXPECT_TRUE(IsPointerOverUI(ui.scene, centre));

    // Outside every element, and exactly on the far edge of the backdrop.
    EXPECT_TRUE(HitNames(ui.scene, {10, 10}).empty());
    EXPECT_FALSE(IsPointerOverUI(ui.scene, {10, 10}));
    EXPECT_EQ(HitNames(ui.scene, {1040, 960}), std::vector<std::string>{});
    EXPECT_EQ(HitNames(ui.scene, {40, 960}), std::vector<std::string>{"Backdrop"});
}

TEST(UiRaycast, SkipsWhatIsNotShownOrNotATarget) {
    Layers ui;
    const Vec2 centre(540, 960);
    GameObject& cover = *ui.scene.FindByPath("Front/Cover");

    cover.SetActive(false);
    ui.icon->SetEnabled(false);
    EXPECT_EQ(HitNames(ui.scene, centre), (std::vector<std::string>{"Panel", "Backdrop"}));

    ui.panel->raycastTarget = false;
    EXPECT_EQ(HitNames(ui.scene, centre), std::vector<std::string>{"Backdrop"});

    // A text lets the pointer through unless asked; a zero scale hides an element.
    UiText& label = ui.scene.FindByPath("Front/Panel")->AddComponent<UiText>();
    EXPECT_EQ(HitNames(ui.scene, centre), std::vector<std::string>{"Backdrop"});
    label.raycastTarget = true;
    EXPECT_EQ(HitNames(ui.scene, centre), (std::vector<std::string>{"Panel", "Backdrop"}));
    ui.scene.FindByPath("Front/Panel")->transform().SetLocalScale(Vec3(0));
    EXPECT_EQ(HitNames(ui.scene, centre), std::vector<std::string>{"Backdrop"});

    // A disabled canvas hides its whole tree; world canvases take no pointer.
    ui.scene.FindByPath("Back")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(HitNames(ui.scene, centre).empty());
    Canvas& world = ui.AddCanvas("World", 5);
    world.renderMode = RenderMode::WorldSpace;
    ui.AddImage(world.gameObject(), "Floor", {540, 960}, 5000);
    EXPECT_TRUE(HitNames(ui.scene, centre).empty());
}

TEST(UiRaycast, PressGoesToTheButtonOfTheTopmostHit) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    Button& button = ui.AddButton(canvas.gameObject(), "Buy", {0, 0}, 300);
    ui.AddImage(button.gameObject(), "Coin", {0, 0}, 100);  // a target, but no button itself
    ui.AddImage(canvas.gameObject(), "Blocker", {200, 0}, 200);

    EXPECT_EQ(ButtonAt(ui.scene, {540, 960}), &button);        // through the icon
    EXPECT_EQ(ButtonAt(ui.scene, {540 - 120, 960}), &button);  // the button's own image
    EXPECT_EQ(ButtonAt(ui.scene, {540 + 120, 960}), nullptr);  // covered by the blocker
    button.SetEnabled(false);
    EXPECT_EQ(ButtonAt(ui.scene, {540, 960}), nullptr);
}
