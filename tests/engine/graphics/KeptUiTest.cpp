/*
 * Checks that SceneRenderer keeps the UI it built for one frame and reuses it in the next. A small
 * shop scene is built, changed and built again by the same renderer, whose counters tell how many
 * canvases were made again. The quads are compared with those of a new renderer on the same scene,
 * so reuse cannot hide a stale picture. The last test follows the glyph atlas: what it prepares
 * over several builds, how often its texture is sent, and whether a later change adds to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/graphics/GraphicsWorld.h"
#include "engine/graphics/gl/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

using namespace graphicstest;

namespace {

// A HUD (a counter and a bar) and a price sign standing in the world before the camera.
struct Shop {
    // The members are initialised from top to bottom, and Element already uses w while that goes
    // on. The world therefore comes first, and a canvas comes before the elements placed in it.
    GraphicsWorld w;
    Camera& camera = w.AddCamera({0, 10, -8}, {0, 0, 0});
    Canvas& hud = w.scene.CreateObject("Hud").AddComponent<Canvas>();
    UiText& counter = Element(hud.gameObject(), "Counter", {0, 800}).AddComponent<UiText>();
    UiImage& bar = Element(hud.gameObject(), "Bar", {0, 600}).AddComponent<UiImage>();
    Canvas& sign = w.scene.CreateObject("Sign").AddComponent<Canvas>();
    UiText& price = Element(sign.gameObject(), "Price", {0, 0}).AddComponent<UiText>();

    Shop() {
        counter.text = "12";
        bar.type = ImageType::Filled;
        bar.fillMethod = FillMethod::Horizontal;
        // Half full, so that a later change to 0.9 alters what is drawn.
        bar.fillAmount = 0.5f;
        sign.renderMode = RenderMode::WorldSpace;
        // At this scale the 400 by 100 that Element gives the price becomes 4 by 1 in world units.
        sign.transform().SetLocalScale(Vec3(0.01f));
        price.text = "30";
        price.fontSize = 60;
    }

    GameObject& Element(GameObject& parent, const char* name, Vec2 at) {
        RectTransform& r = w.scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = {400, 100};
        return r.gameObject();
    }
};

// The quads as drawn; which texture and where in it may differ between two atlases.
void ExpectSameQuads(const std::vector<OverlayQuad>& kept, const std::vector<OverlayQuad>& fresh) {
    // The loop indexes both lists by the length of the first, so unequal lengths must end the
    // helper here.
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].position, fresh[i].position);
        EXPECT_EQ(kept[i].size, fresh[i].size);
        EXPECT_EQ(kept[i].color, fresh[i].color);
        EXPECT_EQ(kept[i].cornerRadius, fresh[i].cornerRadius);
        EXPECT_EQ(kept[i].radialFill, fresh[i].radialFill);
        EXPECT_EQ(kept[i].right, fresh[i].right);
        // The size of the texture area still has to agree; only its place in the atlas is left out
        // of the comparison.
        EXPECT_EQ(kept[i].uvMax - kept[i].uvMin, fresh[i].uvMax - fresh[i].uvMin);
    }
}

}  // namespace

TEST(KeptUi, AFrameWithNothingChangedTakesEveryCanvasAsItWas) {
    Shop s;
    SceneRenderer renderer;
    RenderFrame first, second;
    renderer.Build(s.w.scene, first);
    // Two empty overlays would compare equal and prove nothing, so the first frame must hold some
    // quads.
    ASSERT_GT(first.overlay.size(), 3u);
    renderer.Build(s.w.scene, second);
    // Both counters speak of the latest Build alone, so the work of the first one does not show
    // here.
    EXPECT_EQ(renderer.uiDraws().rebuilt(), 0);
    EXPECT_EQ(renderer.overlay().laidOut(), 0);
    ExpectSameQuads(second.overlay, first.overlay);
}

TEST(KeptUi, WhatChangedIsLaidOutAgainAndTheQuadsAreThoseOfAFreshRenderer) {
    struct Change {
        const char* name;
        std::function<void(Shop&)> apply;
        int rebuilt;  // canvases whose items are built again
        int laidOut;  // canvases laid out again
    };
    // The two counts differ where building and layout depend on different things. A resize builds
    // the items of one canvas again but lays out both, while moving the camera builds none and
    // lays out just the sign, which stands in the world. The other changes touch one canvas and
    // cost one of each.
    const Change changes[] = {
        {"a text", [](Shop& s) { s.counter.text = "13"; }, 1, 1},
        {"a fill amount", [](Shop& s) { s.bar.fillAmount = 0.9f; }, 1, 1},
        {"a visibility", [](Shop& s) { s.bar.gameObject().SetActive(false); }, 1, 1},
        {"a moved element",
         [](Shop& s) {
             s.counter.gameObject().GetComponent<RectTransform>()->anchoredPosition.x = 30;
         },
         1, 1},
        {"a resize", [](Shop& s) { s.w.screen.Resize(600, 1000); }, 1, 2},
        {"the sign's text", [](Shop& s) { s.price.text = "45"; }, 1, 1},
        {"the camera moved",
         [](Shop& s) {
             s.camera.transform().SetPosition({1, 10, -8});
         },
         0, 1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Shop s;
        SceneRenderer kept;
        RenderFrame frame;
        // This first Build fills what the renderer keeps. Without it the second Build would have
        // nothing to reuse, and the counts would not tell what the change itself cost.
        kept.Build(s.w.scene, frame);
        c.apply(s);
        kept.Build(s.w.scene, frame);
        EXPECT_EQ(kept.uiDraws().rebuilt(), c.rebuilt);
        EXPECT_EQ(kept.overlay().laidOut(), c.laidOut);

        // A renderer with no earlier frame gives the expected quads for the changed scene. Its
        // atlas never held the old texts, which is why places in the texture may differ.
        SceneRenderer fresh;
        RenderFrame freshFrame;
        fresh.Build(s.w.scene, freshFrame);
        ExpectSameQuads(frame.overlay, freshFrame.overlay);
    }
}

// Glyphs rasterised and shapes painted mid-game cost the frame that shows them and send the atlas
// again: those of the texts and images a scene holds are made ahead and sent once, when the last
// is made.
TEST(KeptUi, TextsShownLaterFindTheirGlyphsReadyAndSentOnlyNewTextsAddAny) {
    struct Case {
        const char* name;
        std::function<void(Shop&, UiText&)> apply;
        bool glyphsAddedThen;
    };
    // "9/40" has characters that no text in the scene holds at the start, yet it must add nothing,
    // so digits and the slash have to be prepared as well. The letters of "Wood" are in none of
    // the scene's texts, so that case must add glyphs and send the atlas again.
    const Case cases[] = {
        {"a window opened", [](Shop&, UiText& claim) { claim.gameObject().SetActive(true); },
         false},
        {"a count with new digits", [](Shop& s, UiText&) { s.counter.text = "9/40"; }, false},
        {"the camera walked up to the sign",
         [](Shop& s, UiText&) {
             s.camera.transform().SetPosition({0, 4, -3.2f});
         },
         false},
        {"a new text in the world", [](Shop& s, UiText&) { s.price.text = "Wood"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        // A window not open yet, in a canvas of its own.
        Canvas& window = s.w.scene.CreateObject("Window").AddComponent<Canvas>();
        UiText& claim = s.Element(window.gameObject(), "Claim", {0, 400}).AddComponent<UiText>();
        claim.text = "CLAIM";
        claim.fontSize = 52;
        s.Element(claim.gameObject(), "Close", {150, 0}).AddComponent<UiImage>().sprite = "close";
        // Hides the Close image below it too, so the window's glyphs and shape are not needed by
        // the first frame and have to come from the preparation.
        claim.gameObject().SetActive(false);
        SceneRenderer renderer;
        RenderFrame frame;
        renderer.Build(s.w.scene, frame);
        const TextureHandle atlas = renderer.overlay().atlas().texture();
        // A changed version number is how the test sees that the atlas texture was sent; added
        // counts what was put into the atlas.
        const std::uint32_t shown = renderer.assets().textureVersion(atlas);
        const std::uint32_t added = renderer.overlay().atlas().added();
        int sent = 0;
        // Preparation advances with each Build. The bound of 400 keeps a renderer that never
        // finishes from hanging the test, and the assertion after the loop then fails.
        for (int i = 0; i < 400 && renderer.preparing(); ++i) {
            const std::uint32_t before = renderer.assets().textureVersion(atlas);
            renderer.Build(s.w.scene, frame);
            // The comparison adds 1 for a build that sent the texture and 0 for one that did not.
            sent += renderer.assets().textureVersion(atlas) != before;
        }
        ASSERT_FALSE(renderer.preparing());
        EXPECT_GT(renderer.overlay().atlas().added(), added) << "glyphs made ahead";
        EXPECT_EQ(sent, 1) << "sent together, once";
        const std::uint32_t ready = renderer.overlay().atlas().added();
        const std::uint32_t sentAhead = renderer.assets().textureVersion(atlas);
        ASSERT_NE(sentAhead, shown);
        // A copy, because the next Build writes into the same frame.
        const std::vector<OverlayQuad> before = frame.overlay;
        c.apply(s, claim);
        renderer.Build(s.w.scene, frame);
        // Indexes both lists, so it may be called only when they are equally long; the loop below
        // is skipped otherwise.
        const auto moved = [&](std::size_t i) {
            return frame.overlay[i].position != before[i].position ||
                   frame.overlay[i].size != before[i].size;
        };
        bool shows = frame.overlay.size() != before.size();
        for (std::size_t i = 0; !shows && i < before.size(); ++i)
            shows = moved(i);
        // A change that never reached the screen would add no glyphs either, and the cases that
        // expect none would pass for the wrong reason.
        EXPECT_TRUE(shows) << "the change shows";
        EXPECT_EQ(renderer.overlay().atlas().added() != ready, c.glyphsAddedThen);
        EXPECT_EQ(renderer.assets().textureVersion(atlas) != sentAhead, c.glyphsAddedThen);
    }
}
