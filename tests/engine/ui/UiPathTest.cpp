#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiSnapshot.h"

using namespace uitest;

namespace {

// A canvas under a non-UI root, with two same-named rows of which only the second is shown.
struct Shop : UiScene {
    Shop() : UiScene(540, 960) {
        GameObject& level = scene.CreateObject("Level");
        Canvas& canvas = scene.CreateObject("Canvas", &level).AddComponent<Canvas>();
        GameObject& screen = scene.CreateObject("ShopScreen", &canvas.gameObject());
        GameObject& hidden = scene.CreateObject("Row", &screen);
        hidden.SetActive(false);
        AddButton(hidden, "Buy", {0, 0}, 100);
        GameObject& shown = scene.CreateObject("Row", &screen);
        buy = &AddButton(shown, "Buy", {0, 200}, 100);
        buy->interactable = false;
        UiText& price =
            AddImage(buy->gameObject(), "Price", {0, 0}, 50).gameObject().AddComponent<UiText>();
        price.text = "17";
    }
    Button* buy;
};

}  // namespace

TEST(UiPath, NamesRunFromTheCanvasDownAndResolveToAShownObject) {
    Shop ui;
    GameObject& buy = ui.buy->gameObject();
    EXPECT_EQ(FindUiPath(buy), "Canvas/ShopScreen/Row/Buy");
    EXPECT_EQ(FindUiPath(*ui.scene.FindByPath("Level/Canvas")), "Canvas");
    EXPECT_EQ(FindUiPath(*ui.scene.FindByPath("Level")), "");

    EXPECT_EQ(FindByUiPath(ui.scene, "Canvas/ShopScreen/Row/Buy"), &buy);
    EXPECT_EQ(FindByUiPath(ui.scene, "Canvas"), ui.scene.FindByPath("Level/Canvas"));
    EXPECT_EQ(FindByUiPath(ui.scene, "Canvas/ShopScreen/Row/Sell"), nullptr);
    EXPECT_EQ(FindByUiPath(ui.scene, "Level/Canvas"), nullptr);

    // With nothing shown under the path the first match still answers.
    buy.SetActive(false);
    GameObject* first = FindByUiPath(ui.scene, "Canvas/ShopScreen/Row/Buy");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &buy);
    EXPECT_FALSE(first->parent()->activeSelf());  // the buy button of the hidden row
}

TEST(UiPath, SnapshotListsShownButtonsWithScreenRectsAndShownTexts) {
    Shop ui;
    const UiSnapshot snapshot = CollectUiSnapshot(ui.scene);
    ASSERT_EQ(snapshot.elements.size(), 1u);
    EXPECT_EQ(snapshot.elements[0].path, "Canvas/ShopScreen/Row/Buy");
    EXPECT_EQ(snapshot.elements[0].rect, (UiRect{{245, 555}, {50, 50}}));
    EXPECT_FALSE(snapshot.elements[0].interactable);
    ASSERT_EQ(snapshot.texts.size(), 1u);
    EXPECT_EQ(snapshot.texts[0].path, "Canvas/ShopScreen/Row/Buy/Price");
    EXPECT_EQ(snapshot.texts[0].text, "17");
}
