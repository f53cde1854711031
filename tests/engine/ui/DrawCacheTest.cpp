/*
 * Checks that the draw cache builds a canvas again when something on it changed, leaves the others
 * alone, and still hands out what a build from nothing would give. The tests work on a Hud with
 * three canvases and call Update, through Versions or directly, before and after a change. Which
 * canvases were built again shows in their version numbers, and how many in rebuilt(), which
 * speaks of the latest Update. ExpectAsFresh runs an Update of its own, so rebuilt() has to be
 * read before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/UiDrawCache.h"
#include "engine/ui/UiDrawList.h"

using namespace uitest;

namespace {

// A HUD with a panel, a counter, a bar and a button; a second screen canvas; a sign in the world.
struct Hud {
    // Members are initialised in the order they are declared, so the scene must come first and a
    // parent such as panel before its child counter.
    UiScene ui{540, 960};
    Canvas& hud = ui.AddCanvas("Hud");
    Canvas& other = ui.AddCanvas("Other", 1);
    Canvas& sign = ui.AddCanvas("Sign");
    UiImage& panel = ui.AddImage(hud.gameObject(), "Panel", {0, 300}, 300);
    UiText& counter = ui.scene.CreateObject("Counter", &panel.gameObject()).AddComponent<UiText>();
    UiImage& bar = ui.AddImage(hud.gameObject(), "Bar", {0, -200}, 200);
    Button& button = ui.AddButton(hud.gameObject(), "Button", {200, -600}, 160);
    UiImage& badge = ui.AddImage(other.gameObject(), "Badge", {-300, 600}, 80);
    UiText& price = ui.scene.CreateObject("Price", &sign.gameObject()).AddComponent<UiText>();
    UiDrawCache cache;

    Hud() {
        panel.sprite = "panel";
        counter.text = "12";
        bar.type = ImageType::Filled;
        bar.fillMethod = FillMethod::Horizontal;
        bar.fillAmount = 0.5f;
        badge.sprite = "coin";
        sign.renderMode = RenderMode::WorldSpace;
        // At a scale of 0.01, 200 by 100 units measure 2 by 1 in the world.
        sign.referenceResolution = {200, 100};
        sign.transform().SetLocalScale(Vec3(0.01f));
        price.text = "30";
    }

    // Brings the cache up to date and returns each drawn canvas's version by name. It is not a
    // plain getter: calling it builds changed canvases and resets what rebuilt() tells. Canvas
    // names must differ, or one entry would overwrite another.
    std::map<std::string, std::uint64_t> Versions() {
        std::map<std::string, std::uint64_t> versions;
        for (const UiCanvasDraw* draw : cache.Update(ui.scene))
            versions[draw->canvas->gameObject().name()] = draw->version;
        return versions;
    }
};

// Floats are compared exactly, since a kept item should come from the same calculation as a fresh
// one.
void ExpectSameItem(const UiDrawItem& kept, const UiDrawItem& fresh) {
    EXPECT_EQ(kept.kind, fresh.kind);
    EXPECT_EQ(kept.space, fresh.space);
    EXPECT_EQ(kept.source, fresh.source);
    EXPECT_EQ(kept.sortingOrder, fresh.sortingOrder);
    EXPECT_EQ(kept.world, fresh.world);
    EXPECT_EQ(kept.quad.origin, fresh.quad.origin);
    EXPECT_EQ(kept.quad.axisX, fresh.quad.axisX);
    EXPECT_EQ(kept.quad.axisY, fresh.quad.axisY);
    EXPECT_EQ(kept.unitScale, fresh.unitScale);
    EXPECT_EQ(kept.scaled, fresh.scaled);
    EXPECT_EQ(kept.color, fresh.color);
    EXPECT_EQ(kept.sprite, fresh.sprite);
    EXPECT_EQ(kept.texture, fresh.texture);
    EXPECT_EQ(kept.unitWindow, fresh.unitWindow);
    EXPECT_EQ(kept.radial.has_value(), fresh.radial.has_value());
    if (kept.radial && fresh.radial) {
        EXPECT_EQ(kept.radial->amount, fresh.radial->amount);
    }
    EXPECT_EQ(kept.triangles.size(), fresh.triangles.size());
    // A differing count is reported above without stopping, so the loop ends at the shorter list
    // and does not read past it.
    for (std::size_t i = 0; i < kept.triangles.size() && i < fresh.triangles.size(); ++i) {
        EXPECT_EQ(kept.triangles[i].position, fresh.triangles[i].position);
        EXPECT_EQ(kept.triangles[i].color, fresh.triangles[i].color);
    }
    EXPECT_EQ(kept.text, fresh.text);
    EXPECT_EQ(kept.fontSize, fresh.fontSize);
    EXPECT_EQ(kept.restFontSize, fresh.restFontSize);
    EXPECT_EQ(kept.alignment, fresh.alignment);
}

// What the cache hands out is what a fresh build gives, item for item.
void ExpectAsFresh(Hud& h) {
    std::vector<UiDrawItem> kept;
    for (const UiCanvasDraw* draw : h.cache.Update(h.ui.scene))
        kept.insert(kept.end(), draw->items.begin(), draw->items.end());
    const UiDrawList fresh = BuildUiDrawList(h.ui.scene);
    // Stops this helper before the loop would index past the shorter list; the calling test goes
    // on.
    ASSERT_EQ(kept.size(), fresh.items.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(fresh.items[i].source ? fresh.items[i].source->name() : "?");
        ExpectSameItem(kept[i], fresh.items[i]);
    }
}

}  // namespace

TEST(UiDrawCache, AnUnchangedCanvasIsNotBuiltAgain) {
    Hud h;
    h.cache.Update(h.ui.scene);
    // The first Update has nothing kept and builds all three canvases; the second one, inside
    // Versions, builds none.
    EXPECT_EQ(h.cache.rebuilt(), 3);
    const auto versions = h.Versions();
    EXPECT_EQ(h.cache.rebuilt(), 0);
    // A frame in which nothing changes must not make a canvas look changed either.
    h.ui.Frame();
    EXPECT_EQ(h.Versions(), versions);
    EXPECT_EQ(h.cache.rebuilt(), 0);
    ExpectAsFresh(h);
}

TEST(UiDrawCache, EachChangeBuildsItsCanvasAgainAndTheItemsStayRight) {
    // Each change runs on a Hud of its own, so the rows do not affect one another.
    struct Change {
        const char* name;
        std::function<void(Hud&)> apply;
        std::vector<std::string> rebuilt;  // the canvases built again
    };
    const Change changes[] = {
        {"a text", [](Hud& h) { h.counter.text = "13"; }, {"Hud"}},
        {"a font size", [](Hud& h) { h.counter.fontSize = 50; }, {"Hud"}},
        {"a fill amount", [](Hud& h) { h.bar.fillAmount = 0.75f; }, {"Hud"}},
        {"a colour",
         [](Hud& h) {
             h.badge.color = {1, 0, 0, 1};
         },
         {"Other"}},
        {"a sprite", [](Hud& h) { h.badge.sprite = "wood"; }, {"Other"}},
        {"an element hidden", [](Hud& h) { h.panel.gameObject().SetActive(false); }, {"Hud"}},
        {"a graphic switched off", [](Hud& h) { h.bar.SetEnabled(false); }, {"Hud"}},
        {"an element moved",
         [](Hud& h) { h.bar.gameObject().GetComponent<RectTransform>()->anchoredPosition.x += 5; },
         {"Hud"}},
        {"an element resized",
         [](Hud& h) {
             h.badge.gameObject().GetComponent<RectTransform>()->sizeDelta = {90, 40};
         },
         {"Other"}},
        {"an element turned",
         [](Hud& h) {
             h.bar.transform().SetLocalEulerAngles({0, 0, 30});
         },
         {"Hud"}},
        {"an element added",
         [](Hud& h) {
             h.ui.AddImage(h.other.gameObject(), "New", {0, 0}, 40);
         },
         {"Other"}},
        {"an element destroyed",
         [](Hud& h) {
             h.ui.scene.Destroy(h.badge.gameObject());
             h.ui.Frame();
         },
         {"Other"}},
        {"a button held",
         [](Hud& h) {
             // The press only shows once a frame has handled it, so the change includes that
             // frame.
             h.ui.Press(
                 h.button.gameObject().GetComponent<RectTransform>()->screenRect()->center());
             h.ui.Frame();
         },
         {"Hud"}},
        {"a button made inert", [](Hud& h) { h.button.interactable = false; }, {"Hud"}},
        {"the screen resized", [](Hud& h) { h.ui.screen.Resize(600, 900); }, {"Hud", "Other"}},
        {"a world canvas moved",
         [](Hud& h) {
             // The world canvas is built again for its own move, but not for the screen resize
             // above, which touches just the two screen canvases.
             h.sign.transform().SetLocalPosition({1, 2, 3});
         },
         {"Sign"}},
        {"a canvas reordered", [](Hud& h) { h.other.sortingOrder = -1; }, {"Other"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Hud h;
        // This first call fills the cache; without it each canvas would count as built after the
        // change.
        const auto before = h.Versions();
        c.apply(h);
        const auto after = h.Versions();
        std::vector<std::string> rebuilt;
        // The map yields names in alphabetical order, so a row with several canvases must list
        // them that way, as in Hud, Other. The at() call throws for a name it did not see before,
        // so a change in the table must not add a canvas.
        for (const auto& [name, version] : after)
            if (version != before.at(name)) rebuilt.push_back(name);
        EXPECT_EQ(rebuilt, c.rebuilt);
        // Guards against a canvas that is built again without getting a new version, which the
        // comparison of names would miss.
        EXPECT_EQ(h.cache.rebuilt(), static_cast<int>(c.rebuilt.size()));
        ExpectAsFresh(h);
    }
}

TEST(UiDrawCache, ACanvasSwitchedOffLeavesAndComesBackBuiltAfresh) {
    Hud h;
    h.cache.Update(h.ui.scene);
    h.other.SetEnabled(false);
    // Hud and Sign are left while Other is off.
    EXPECT_EQ(h.cache.Update(h.ui.scene).size(), 2u);
    h.badge.color = {0, 1, 0, 1};  // changed while it was away
    h.other.SetEnabled(true);
    EXPECT_EQ(h.cache.Update(h.ui.scene).size(), 3u);
    // Just the returning canvas is built; the two that stayed are taken as kept.
    EXPECT_EQ(h.cache.rebuilt(), 1);
    ExpectAsFresh(h);
}
