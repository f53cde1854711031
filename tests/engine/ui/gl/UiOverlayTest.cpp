#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/UiTestScene.h"
#include "engine/ui/gl/UiOverlay.h"
#include "support/Near.h"

using testing_support::ExpectNear;

using namespace uitest;

namespace {

std::uint8_t Alpha(const engine::Image& image, int x, int y) {
    return image.pixel(x, y)[3];
}

}  // namespace

TEST(UiOverlay, ImagesBecomeQuadsWithTheirCropRoundingAndShapeFromOneAtlas) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    UiImage& bar = ui.AddImage(canvas.gameObject(), "Bar", {0, 0}, 400);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Vertical;
    bar.fillAmount = 0.4f;
    UiImage& panel = ui.AddImage(canvas.gameObject(), "Panel", {0, 0}, 100);
    panel.gameObject().GetComponent<RectTransform>()->sizeDelta = {400, 100};
    panel.sprite = "panel";
    UiImage& timer = ui.AddImage(canvas.gameObject(), "Timer", {0, 0}, 100);
    timer.type = ImageType::Filled;
    timer.fillAmount = 0.3f;
    UiImage& coin = ui.AddImage(canvas.gameObject(), "Coin", {0, 0}, 100);
    coin.sprite = "coin";
    coin.type = ImageType::Filled;
    coin.fillMethod = FillMethod::Horizontal;
    coin.fillAmount = 0.5f;
    ui.AddImage(canvas.gameObject(), "Coin2", {0, 0}, 100).sprite = "coin";
    Canvas& world = ui.AddCanvas("World");
    world.renderMode = RenderMode::WorldSpace;
    ui.scene.CreateObject("Floor", &world.gameObject()).AddComponent<UiImage>();

    RenderAssets assets;
    UiOverlay overlay(assets);
    std::vector<OverlayQuad> quads;
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    ASSERT_EQ(quads.size(), 5u);  // the unprojected world item is left out
    for (const OverlayQuad& q : quads)
        EXPECT_EQ(q.texture, overlay.atlas().texture()) << "one texture, one draw";
    const engine::Image& atlas = assets.texture(overlay.atlas().texture());
    auto alphaAt = [&](Vec2 uv) {
        return Alpha(atlas, static_cast<int>(uv.x * atlas.width),
                     static_cast<int>(uv.y * atlas.height));
    };

    // The bottom 40 % of a 200-pixel square, plain white.
    ExpectNear(quads[0].position, {170, 380}, 1e-3f);
    ExpectNear(quads[0].size, {200, 80}, 1e-3f);
    EXPECT_EQ(quads[0].uvMin, quads[0].uvMax);
    EXPECT_EQ(alphaAt(quads[0].uvMin), 255);

    // A 200 x 50 pixel panel rounds by a quarter of its short side.
    EXPECT_NEAR(quads[1].cornerRadius, 12.5f, 1e-3f);
    EXPECT_NEAR(quads[2].radialFill, 0.3f, 1e-6f);

    // The coin is painted once: solid in the middle, clear in the corner; the half-filled one
    // keeps the left half of the same picture.
    const OverlayQuad& whole = quads[4];
    const OverlayQuad& half = quads[3];
    EXPECT_EQ(alphaAt((whole.uvMin + whole.uvMax) * 0.5f), 255);
    EXPECT_EQ(alphaAt(whole.uvMin), 0);
    EXPECT_EQ(half.uvMin, whole.uvMin);
    EXPECT_FLOAT_EQ(half.uvMax.y, whole.uvMax.y);
    EXPECT_NEAR(half.uvMax.x, (whole.uvMin.x + whole.uvMax.x) * 0.5f, 1e-6f);
    EXPECT_NEAR((whole.uvMax.x - whole.uvMin.x) * atlas.width, UiOverlay::kSpriteTextureSize,
                1e-3f);
}

TEST(UiOverlay, ATurnedImageKeepsItsSizeAndCentreAndTurnsItsQuad) {
    UiScene ui(540, 960);  // canvas units are half pixels here
    Canvas& canvas = ui.AddCanvas();
    UiImage& arrow = ui.AddImage(canvas.gameObject(), "Arrow", {100, 0}, 100);
    arrow.gameObject().GetComponent<RectTransform>()->sizeDelta = {100, 40};
    arrow.transform().SetLocalEulerAngles({0, 0, 90});
    arrow.type = ImageType::Filled;
    arrow.fillMethod = FillMethod::Horizontal;
    arrow.fillAmount = 0.5f;

    RenderAssets assets;
    UiOverlay overlay(assets);
    std::vector<OverlayQuad> quads;
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    ASSERT_EQ(quads.size(), 1u);
    ExpectNear(quads[0].right, {0, 1});
    ExpectNear(quads[0].size, {25, 20});
    // The kept left half of the 50 x 20 pixel bar lies below the centre once turned.
    ExpectNear(quads[0].position + quads[0].size * 0.5f, {320, 480 - 12.5f});
}

namespace {

// The quads of one text, as one box.
UiRect Union(const std::vector<OverlayQuad>& quads) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const OverlayQuad& q : quads) {
        lo = glm::min(lo, q.position);
        hi = glm::max(hi, q.position + q.size);
    }
    return {lo, hi - lo};
}

}  // namespace

TEST(UiOverlay, TextIsLaidOutFromAtlasGlyphsAndOnlyNewGlyphsChangeTheAtlas) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    UiText& label =
        ui.AddRect(canvas.gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80})
            .gameObject()
            .AddComponent<UiText>();
    label.text = "36";
    label.fontSize = 40;
    label.alignment = TextAnchor::UpperLeft;
    label.color = {1, 0, 0, 1};

    RenderAssets assets;
    UiOverlay overlay(assets);
    std::vector<OverlayQuad> quads;
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    ASSERT_EQ(quads.size(), 2u);
    const engine::Image& atlas = assets.texture(overlay.atlas().texture());
    for (const OverlayQuad& q : quads) {
        EXPECT_EQ(q.texture, overlay.atlas().texture());
        EXPECT_EQ(q.color, label.color);
        // Drawn at the size it was rasterised.
        EXPECT_NEAR(q.size.x, (q.uvMax.x - q.uvMin.x) * atlas.width, 1e-3f);
        EXPECT_NEAR(q.size.y, (q.uvMax.y - q.uvMin.y) * atlas.height, 1e-3f);
    }
    EXPECT_LT(quads[0].position.x, quads[1].position.x) << "3 before 6";
    // As wide as the font measures the whole text, placed in the 150 x 40 box centred at
    // (270, 480): upper left puts it at the box's top left.
    const Font font(20);  // 40 reference units at half scale
    const UiRect box = Union(quads);
    EXPECT_NEAR(box.size.x, font.measure("36").x, 2.0f);
    EXPECT_FLOAT_EQ(box.min.x, 195);
    EXPECT_FLOAT_EQ(box.max().y, 500);

    const int published = overlay.atlas().publishCount();
    struct Step {
        const char* text;
        bool newGlyphs;
    };
    for (const Step& step :
         {Step{"36", false}, Step{"63", false}, Step{"37", true}, Step{"73 6", false}}) {
        label.text = step.text;
        quads.clear();
        const int before = overlay.atlas().publishCount();
        overlay.Append(BuildUiDrawList(ui.scene), quads);
        EXPECT_EQ(overlay.atlas().publishCount() > before, step.newGlyphs) << step.text;
        EXPECT_EQ(quads.size(), std::string(step.text).size() - (step.text[2] == ' ' ? 1 : 0))
            << "a space has no quad";
    }
    EXPECT_EQ(overlay.atlas().publishCount(), published + 1);
}

TEST(UiOverlay, WorldTextsAreRasterisedAtAFewSizesSoMovingTheCameraAddsNoGlyphs) {
    const struct {
        int wanted;
        bool projected;
        int raster;
    } cases[] = {{13, true, 12}, {16, true, 16},  {19, true, 16},  {200, true, 128},
                 {2, true, 2},   {13, false, 13}, {40, false, 40}, {6000, false, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(UiOverlay::RasterSize(c.wanted, c.projected), c.raster)
            << c.wanted << (c.projected ? " seen in the world" : " on the screen");

    RenderAssets assets;
    UiOverlay overlay(assets);
    UiDrawList list;
    UiDrawItem& item = list.items.emplace_back();
    item.kind = UiDrawKind::Text;
    item.projected = true;
    item.text = "HELP!";
    item.quad = {{100, 100}, {200, 0}, {0, 50}};
    std::vector<OverlayQuad> quads;
    float widthPerSize = 0.0f;
    // Walking towards the text: its size grows smoothly through two fixed sizes.
    for (float size = 20.0f; size < 27.5f; size += 0.25f) {
        item.fontSize = size;
        quads.clear();
        overlay.Append(list, quads);
        ASSERT_EQ(quads.size(), 5u);
        const float ratio = Union(quads).size.x / size;
        if (widthPerSize == 0.0f) widthPerSize = ratio;
        EXPECT_NEAR(ratio, widthPerSize, widthPerSize * 0.08f)
            << "scaled to the size asked for, " << size;
    }
    EXPECT_EQ(overlay.atlas().publishCount(), 1) << "the sizes next to it come with the first";

    // A screen text popping in grows from nothing to a little past its size at rest and back:
    // drawn all the while from its glyphs at rest, scaled to the size asked for.
    UiDrawItem& popping = list.items.front();
    popping.projected = false;
    popping.scaled = true;
    popping.text = "QUEST";
    popping.restFontSize = 30.0f;
    const int published = overlay.atlas().publishCount();
    float restWidth = 0.0f;
    for (float share = 1.0f; share > 0.04f; share -= 0.05f) {
        popping.fontSize = popping.restFontSize * share;
        quads.clear();
        overlay.Append(list, quads);
        ASSERT_EQ(quads.size(), 5u);
        if (restWidth == 0.0f) restWidth = Union(quads).size.x;
        EXPECT_NEAR(Union(quads).size.x, restWidth * share, 1e-3f * restWidth) << share;
    }
    popping.scaled = false;
    popping.fontSize = popping.restFontSize;
    overlay.Append(list, quads);
    EXPECT_EQ(overlay.atlas().publishCount(), published + 1);
}

TEST(UiOverlay, AFullAtlasStartsOverAndKeepsDrawingEveryText) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    UiText& label =
        ui.AddRect(canvas.gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80})
            .gameObject()
            .AddComponent<UiText>();
    label.text = "0123456789";
    RenderAssets assets;
    UiOverlay overlay(assets);
    const engine::Image& atlas = assets.texture(overlay.atlas().texture());
    std::vector<OverlayQuad> quads;
    // Every size a resized window might ask for: far more glyphs than the atlas holds at once.
    for (int size = 60; size <= UiOverlay::kMaxTextPixels; ++size) {
        label.fontSize = static_cast<float>(2 * size);  // the canvas is at half scale
        quads.clear();
        overlay.Append(BuildUiDrawList(ui.scene), quads);
        ASSERT_EQ(quads.size(), 10u) << size;
        EXPECT_EQ(atlas.width, UiAtlas::kSize);
        const UiRect box = Union(quads);
        EXPECT_NEAR(box.size.y, Font(size).lineHeight(), 1.0f) << size;
    }
}

TEST(UiAtlas, ImagesKeepTheirPixelsWithBordersCopiedFromTheirEdges) {
    RenderAssets assets;
    UiAtlas atlas(assets);
    engine::Image tile{2, 1, {10, 20, 30, 40, 50, 60, 70, 80}};
    const auto first = atlas.Add(tile);
    const auto second = atlas.Add(tile);
    ASSERT_TRUE(first && second);
    atlas.Publish();
    const engine::Image& pixels = assets.texture(atlas.texture());
    const int x = static_cast<int>(std::lround(first->min.x * UiAtlas::kSize));
    const int y = static_cast<int>(std::lround(first->min.y * UiAtlas::kSize));
    EXPECT_NEAR((first->max.x - first->min.x) * UiAtlas::kSize, 2.0f, 1e-4f);
    EXPECT_EQ(pixels.pixel(x, y)[0], 10);
    EXPECT_EQ(pixels.pixel(x + 1, y)[0], 50);
    EXPECT_EQ(pixels.pixel(x - 1, y)[0], 10) << "left border";
    EXPECT_EQ(pixels.pixel(x + 2, y)[0], 50) << "right border";
    EXPECT_EQ(pixels.pixel(x + 1, y - 1)[3], 80) << "top border";
    EXPECT_EQ(pixels.pixel(x, y + 1)[3], 40) << "bottom border";
    EXPECT_GE(second->min.x, first->max.x + 2.0f / UiAtlas::kSize) << "borders do not overlap";

    // Too big for what is left: refused until it starts over.
    // With its border it fills the atlas beside the white block.
    engine::Image big{
        UiAtlas::kSize - 6, UiAtlas::kSize - 2,
        std::vector<std::uint8_t>(std::size_t(UiAtlas::kSize - 6) * (UiAtlas::kSize - 2) * 4, 255)};
    EXPECT_FALSE(atlas.Add(big));
    atlas.Clear();
    EXPECT_TRUE(atlas.Add(big));
    EXPECT_FALSE(atlas.Add(engine::Image{UiAtlas::kSize + 1, 1, {}}));
}

TEST(UiAtlas, ImagesOfTwoHeightsAddedInTurnLeaveNoRowsEmptyAboveTheSmallOnes) {
    // The glyphs of a small and a large text size, made a text at a time.
    RenderAssets assets;
    UiAtlas atlas(assets);
    const auto image = [](int height) {
        return engine::Image{20, height,
                             std::vector<std::uint8_t>(std::size_t(20) * height * 4, 9)};
    };
    const int perRow = UiAtlas::kSize / 22;
    int small = 0, large = 0;
    for (int round = 0; round < 4; ++round) {
        for (const int height : {10, 60}) {
            for (int i = 0; i < 50; ++i) {
                const auto region = atlas.Add(image(height));
                ASSERT_TRUE(region);
                EXPECT_NEAR((region->max.y - region->min.y) * UiAtlas::kSize, height, 1e-3f);
            }
            (height == 10 ? small : large) += 50;
        }
    }
    const auto rows = [perRow](int images) { return (images + perRow - 1) / perRow; };
    EXPECT_LE(atlas.rowsInUse(), 4 + rows(small) * 12 + rows(large) * 62);
}

TEST(UiOverlay, HugeTextIsRasterisedSmallerAndStretched) {
    UiScene ui(540, 960);
    Canvas& canvas = ui.AddCanvas();
    for (const float size : {200.0f, 6000.0f}) {
        UiText& label =
            ui.AddRect(canvas.gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80})
                .gameObject()
                .AddComponent<UiText>();
        label.text = "7";
        label.fontSize = size;  // 6000: as a world text a hand's breadth from the camera asks
    }
    RenderAssets assets;
    UiOverlay overlay(assets);
    std::vector<OverlayQuad> quads;
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    ASSERT_EQ(quads.size(), 2u);
    const engine::Image& atlas = assets.texture(overlay.atlas().texture());
    const Vec2 raster = (quads[1].uvMax - quads[1].uvMin) * Vec2(atlas.width, atlas.height);
    EXPECT_LE(raster.y, 2 * UiOverlay::kMaxTextPixels);
    // Drawn 30 times the height of the reference text, with the glyph's proportions.
    EXPECT_NEAR(quads[1].size.y / quads[0].size.y, 30.0f, 1.5f);
    EXPECT_NEAR(quads[1].size.x / quads[1].size.y, raster.x / raster.y, 0.01f);
}

TEST(UiOverlay, MissingFontIsOneClearError) {
    RenderAssets assets;
    try {
        UiOverlay overlay(assets, "/nonexistent/Font.ttf");
        FAIL() << "a missing font was accepted";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Font.ttf"), std::string::npos);
    }
}
