#include <gtest/gtest.h>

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

TEST(UiOverlay, ImagesBecomeQuadsWithTheirCropRoundingAndShapeTexture) {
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
    ui.AddImage(canvas.gameObject(), "Coin", {0, 0}, 100).sprite = "coin";
    ui.AddImage(canvas.gameObject(), "Coin2", {0, 0}, 100).sprite = "coin";
    Canvas& world = ui.AddCanvas("World");
    world.renderMode = RenderMode::WorldSpace;
    ui.scene.CreateObject("Floor", &world.gameObject()).AddComponent<UiImage>();

    RenderAssets assets;
    UiOverlay overlay(assets);
    std::vector<OverlayQuad> quads;
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    ASSERT_EQ(quads.size(), 5u);  // the unprojected world item is left out

    // The bottom 40 % of a 200-pixel square; texture rows run from the top.
    ExpectNear(quads[0].position, {170, 380}, 1e-3f);
    ExpectNear(quads[0].size, {200, 80}, 1e-3f);
    ExpectNear(quads[0].uvMin, {0, 0.6f}, 1e-3f);
    ExpectNear(quads[0].uvMax, {1, 1}, 1e-3f);
    EXPECT_FALSE(quads[0].texture);

    // A 200 x 50 pixel panel rounds by a quarter of its short side.
    EXPECT_FALSE(quads[1].texture);
    EXPECT_NEAR(quads[1].cornerRadius, 12.5f, 1e-3f);
    EXPECT_NEAR(quads[2].radialFill, 0.3f, 1e-6f);

    // Shapes are painted once: solid in the middle, clear in the corner.
    ASSERT_TRUE(quads[3].texture);
    EXPECT_EQ(quads[3].texture, quads[4].texture);
    const engine::Image& coin = assets.texture(quads[3].texture);
    ASSERT_EQ(coin.width, UiOverlay::kSpriteTextureSize);
    EXPECT_EQ(Alpha(coin, coin.width / 2, coin.height / 2), 255);
    EXPECT_EQ(Alpha(coin, 0, 0), 0);
}

TEST(UiOverlay, TextIsRasterisedPlacedByAlignmentAndFreedWhenGone) {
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
    ASSERT_EQ(quads.size(), 1u);
    const TextureHandle first = quads[0].texture;
    ASSERT_TRUE(first);
    const engine::Image& glyphs = assets.texture(first);
    EXPECT_GT(glyphs.width, 0);
    EXPECT_EQ(quads[0].size, Vec2(glyphs.width, glyphs.height));
    bool inked = false;
    for (std::size_t i = 3; i < glyphs.rgba.size(); i += 4)
        inked = inked || glyphs.rgba[i] > 0;
    EXPECT_TRUE(inked);
    // The box is 150 x 40 pixels centred at (270, 480); upper left puts the text at its top left.
    EXPECT_FLOAT_EQ(quads[0].position.x, 195);
    EXPECT_FLOAT_EQ(quads[0].position.y + quads[0].size.y, 500);
    EXPECT_EQ(quads[0].color, label.color);

    quads.clear();
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    EXPECT_EQ(quads[0].texture, first);

    label.text = "37";
    quads.clear();
    overlay.Append(BuildUiDrawList(ui.scene), quads);
    EXPECT_NE(quads[0].texture, first);
    EXPECT_EQ(assets.texture(first).width, 0);  // the old text's pixels are gone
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
    const engine::Image& huge = assets.texture(quads[1].texture);
    EXPECT_LE(huge.height, 2 * UiOverlay::kMaxTextPixels);
    // Drawn 30 times the height of the reference text, with the glyphs' proportions.
    EXPECT_NEAR(quads[1].size.y / quads[0].size.y, 30.0f, 1.5f);
    EXPECT_NEAR(quads[1].size.x / quads[1].size.y,
                static_cast<float>(huge.width) / static_cast<float>(huge.height), 0.01f);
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
