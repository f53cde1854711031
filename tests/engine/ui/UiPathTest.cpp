#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// What a building carries in the game: world-space panels belong to its object.
struct Tower : Component, WorldUiOwner {};

// Two towers under a group, each with the same world-space price panel (deep under a part of
// the tower in the first), a world-space sign that no owner carries, and a HUD canvas.
struct Island : UiScene {
    Island() {
        GameObject& group = scene.CreateObject("Buildings");
        for (const char* name : {"North Tower", "South Tower"}) {
            GameObject& tower = scene.CreateObject(name, &group);
            tower.AddComponent<Tower>();
            GameObject& part = scene.CreateObject("Site", &tower);
            Panel(std::string(name) == "North Tower" ? part : tower);
        }
        Panel(scene.CreateObject("Sign", &group));
        Canvas& hud = AddCanvas("Hud");
        AddButton(hud.gameObject(), "Close", {0, 0}, 100);
    }
    // A world-space canvas with a price text, under `parent`.
    void Panel(GameObject& parent) {
        Canvas& canvas = scene.CreateObject("Price Panel", &parent).AddComponent<Canvas>();
        canvas.renderMode = RenderMode::WorldSpace;
        GameObject& row = AddImage(canvas.gameObject(), "Wood Row", {0, 0}, 100).gameObject();
        AddImage(row, "Price", {0, 0}, 50).gameObject().AddComponent<UiText>().text = "10";
    }
    GameObject& At(const std::string& scenePath) { return *scene.FindByPath(scenePath); }
};

}  // namespace

TEST(UiPath, AWorldSpaceCanvasIsNamedFromTheObjectThatOwnsItAndAHudFromItsCanvas) {
    Island ui;
    GameObject& north = ui.At("Buildings/North Tower/Site/Price Panel/Wood Row/Price");
    GameObject& south = ui.At("Buildings/South Tower/Price Panel/Wood Row/Price");
    const struct {
        GameObject* object;
        const char* path;
    } cases[] = {
        {&north, "North Tower/Site/Price Panel/Wood Row/Price"},
        {&south, "South Tower/Price Panel/Wood Row/Price"},
        {&ui.At("Buildings/South Tower/Price Panel"), "South Tower/Price Panel"},
        {&ui.At("Buildings/Sign/Price Panel/Wood Row/Price"), "Price Panel/Wood Row/Price"},
        {&ui.At("Hud/Close"), "Hud/Close"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindUiPath(*c.object), c.path);
        EXPECT_EQ(FindByUiPath(ui.scene, c.path), c.object) << c.path;
    }
    // An owner's path reaches only into its canvases, and a path must start where it starts.
    EXPECT_EQ(FindByUiPath(ui.scene, "North Tower/Site"), nullptr);
    EXPECT_EQ(FindByUiPath(ui.scene, "North Tower"), nullptr);
    EXPECT_EQ(FindByUiPath(ui.scene, "Site/Price Panel/Wood Row/Price"), nullptr);
    EXPECT_EQ(FindByUiPath(ui.scene, "Buildings/South Tower/Price Panel/Wood Row/Price"), nullptr);

    // The snapshot the state dump lists shows the two prices apart.
    std::vector<std::string> texts;
    for (const auto& t : CollectUiSnapshot(ui.scene).texts)
        texts.push_back(t.path);
    EXPECT_EQ(texts, (std::vector<std::string>{"North Tower/Site/Price Panel/Wood Row/Price",
                                               "South Tower/Price Panel/Wood Row/Price",
                                               "Price Panel/Wood Row/Price"}));
}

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
