/*
 * Checks when a button counts a click and how its state shows in the draw list. Input goes in
 * through Press, Move and Release and is acted on in Frame, so the order of those calls and the
 * frames between them is what each click test is about. The look is read by building a draw list
 * from the scene and finding the item by its object's name.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiDrawList.h"

using namespace uitest;

namespace {

// One 200-unit button in the middle of a 1080 x 1920 screen, counting its clicks.
struct OneButton : UiScene {
    // The click handler holds this, so a OneButton has to stay where it was built; a copy would
    // still count into the first one.
    OneButton() {
        Canvas& canvas = AddCanvas();
        button = &AddButton(canvas.gameObject(), "Ok", {0, 0}, 200);
        button->onClick.Add([this] { ++clicks; });
    }
    Button* button;
    int clicks = 0;
};

const Vec2 kOn(540, 960);
const Vec2 kOff(100, 100);
// The button spans x from 440 to 640, so 630 is still on it, 10 pixels from the edge.
const Vec2 kOnEdge(540 + 90, 960);

// Returns a reference into the list, so the list must outlive it. A missing name throws, which
// fails the test with the name in the message.
const UiDrawItem& ItemOf(const UiDrawList& list, const std::string& name) {
    for (const UiDrawItem& item : list.items)
        if (item.source && item.source->name() == name) return item;
    throw std::runtime_error("no draw item for " + name);
}

}  // namespace

TEST(UiButton, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on it", kOn, kOnEdge, true, 1},
        {"released elsewhere", kOn, kOff, true, 0},
        {"pressed elsewhere", kOff, kOn, true, 0},
        {"not interactable", kOn, kOn, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneButton ui;
        ui.button->interactable = c.interactable;
        ui.Press(c.press);
        ui.Frame();
        EXPECT_EQ(ui.clicks, 0);
        ui.Move(c.release);
        ui.Frame();
        ui.Release(c.release);
        ui.Frame();
        EXPECT_EQ(ui.clicks, c.clicks);
        // One more frame without input shows that a click is not reported twice.
        ui.Frame();
        EXPECT_EQ(ui.clicks, c.clicks);
    }
}

TEST(UiButton, TapInOneFrameClicksAndLosingInteractableWhileHeldDoesNot) {
    OneButton ui;
    // Press and release arrive before the same frame, and neither may get lost.
    ui.Press(kOn);
    ui.Release(kOn);
    ui.Frame();
    EXPECT_EQ(ui.clicks, 1);

    ui.Press(kOn);
    ui.Frame();
    ui.button->interactable = false;
    ui.Release(kOn);
    ui.Frame();
    EXPECT_EQ(ui.clicks, 1);

    // A press that went nowhere does not turn into a click when a button appears under it.
    ui.button->interactable = true;
    ui.button->gameObject().SetActive(false);
    ui.Press(kOn);
    ui.Frame();
    ui.button->gameObject().SetActive(true);
    ui.Release(kOn);
    ui.Frame();
    EXPECT_EQ(ui.clicks, 1);
}

TEST(UiButton, TintAndScaleShowTheState) {
    OneButton ui;
    UiImage& image = *ui.button->gameObject().GetComponent<UiImage>();
    // Tints multiply channel by channel: 1, 0.5, 0 times 0.5 gives 0.5, 0.25, 0. These values are
    // exact in binary, so the colours can be compared without a tolerance.
    image.color = {1.0f, 0.5f, 0.0f, 1.0f};
    ui.button->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    ui.button->disabledColor = {1.0f, 1.0f, 1.0f, 0.5f};
    ui.button->pressedScale = 0.9f;

    UiDrawList list = BuildUiDrawList(ui.scene);
    EXPECT_EQ(ItemOf(list, "Ok").color, image.color);
    EXPECT_FLOAT_EQ(ItemOf(list, "Ok").quad.Bounds().size.x, 200);

    // Held over the button: pressed tint and a smaller button, around its pivot.
    ui.Press(kOn);
    ui.Frame();
    EXPECT_TRUE(ui.button->showsPressed());
    list = BuildUiDrawList(ui.scene);
    EXPECT_EQ(ItemOf(list, "Ok").color, Vec4(0.5f, 0.25f, 0.0f, 1.0f));
    // 200 units at a pressed scale of 0.9 give 180, and the centre stays at 540.
    EXPECT_NEAR(ItemOf(list, "Ok").quad.Bounds().size.x, 180, 1e-3f);
    EXPECT_NEAR(ItemOf(list, "Ok").quad.Bounds().center().x, 540, 1e-3f);

    // Dragged off while held: normal look again, and no click on release.
    ui.Move(kOff);
    ui.Frame();
    EXPECT_FALSE(ui.button->showsPressed());
    ui.Release(kOff);
    ui.Frame();
    EXPECT_EQ(ui.clicks, 0);

    ui.button->interactable = false;
    // No frame runs in between: the disabled tint is picked up when the list is built.
    list = BuildUiDrawList(ui.scene);
    EXPECT_EQ(ItemOf(list, "Ok").color, Vec4(1.0f, 0.5f, 0.0f, 0.5f));
    // The image keeps its own colour; only the drawing is tinted.
    EXPECT_EQ(image.color, Vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST(UiButton, TintGoesToTheChosenTargetImage) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    Button& button = ui.AddButton(canvas.gameObject(), "Sell", {0, 0}, 200);
    UiImage& icon = ui.AddImage(button.gameObject(), "Icon", {0, 0}, 50);
    button.targetGraphic = &icon;
    button.interactable = false;

    const UiDrawList list = BuildUiDrawList(ui.scene);
    // The button's own image stays white, and the white icon takes on exactly the disabled colour.
    EXPECT_EQ(ItemOf(list, "Sell").color, Vec4(1.0f));
    EXPECT_EQ(ItemOf(list, "Icon").color, button.disabledColor);
}
