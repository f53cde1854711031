#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>
#include <glm/ext/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderError.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// Offscreen window and renderer, with a camera above and behind the origin looking along +Z.
class OffscreenRender : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window_ = std::make_unique<Window>(WindowOptions{"test", {180, 320}, false, false});
        } catch (const WindowError& e) {
            GTEST_SKIP() << "the offscreen video driver cannot make a GL ES 3 context: "
                         << e.what();
        }
        renderer_ = std::make_unique<Renderer>();
        frame_.viewport = window_->drawableSize();
        frame_.view = lookAtView({0, 10, -8}, {0, 0, 0});
        frame_.projection = perspectiveProjection(
            50.0f, static_cast<float>(frame_.viewport.x) / frame_.viewport.y, 0.1f, 100.0f);
        frame_.clearColor = {0, 0, 0, 1};
        frame_.light = {{0, -1, 0}, glm::vec3(0.8f)};
        frame_.ambient = glm::vec3(0.2f);
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    Image draw() {
        renderer_->render(frame_, assets_, globals_);
        return renderer_->readPixels();
    }
    glm::vec2 screenOf(glm::vec3 world) const {
        return *worldToScreen(frame_.projection * frame_.view, frame_.viewport, world);
    }
    static Rgb pixel(const Image& image, glm::vec2 screen) {
        const int x = static_cast<int>(screen.x);
        const int y = image.height - 1 - static_cast<int>(screen.y);
        const std::uint8_t* p = image.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    MaterialHandle material(glm::vec4 color, bool lit = true, bool transparent = false) {
        return assets_.addMaterial({"", color, {}, lit, transparent});
    }
    void addGround() {
        frame_.items.push_back(
            {assets_.addMesh("ground", makePlane(60, 60)), material({0.8f, 0.8f, 0.8f, 1})});
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    RenderAssets assets_;
    ShaderGlobals globals_;
    RenderFrame frame_;
};

}  // namespace

TEST_F(OffscreenRender, GroundInsideALitCircleIsBrighterThanOutside) {
    addGround();
    // The last slot, so a shader reading fewer circles fails here.
    globals_.setVector("_ObjPos16", {-3, 0, 0, 0});
    globals_.setFloat("_Radius16", 2.0f);
    const Image image = draw();
    const Rgb inside = pixel(image, screenOf({-3, 0, 0}));
    const Rgb outside = pixel(image, screenOf({3, 0, 0}));
    EXPECT_GT(inside.sum(), outside.sum() * 3 / 2) << inside.sum() << " vs " << outside.sum();
    // Outside takes the night tint: bluish, not just darker.
    EXPECT_GT(outside.b, outside.r);
    EXPECT_GT(outside.sum(), 0);

    // A zone that collapses to radius 0 stops lighting.
    globals_.setFloat("_Radius16", 0.0f);
    const Rgb dark = pixel(draw(), screenOf({-3, 0, 0}));
    EXPECT_NEAR(dark.sum(), outside.sum(), 6);
}

// However many circles are lit, each lights its ground and none lights the ground between them.
TEST_F(OffscreenRender, EveryLitCircleLightsItsGroundWhateverTheirNumber) {
    addGround();
    globals_.setFloat("_EdgeSoftness", 0.2f);
    const Rgb night = pixel(draw(), screenOf({0, 0, -2.5f}));
    for (const int lit : {1, 2, 3, 5, 9, 16}) {
        SCOPED_TRACE(lit);
        globals_ = ShaderGlobals();
        globals_.setFloat("_EdgeSoftness", 0.2f);
        std::vector<glm::vec3> centres;
        for (int i = 0; i < lit; ++i) {
            centres.push_back({-2.4f + 1.6f * (i % 4), 0.0f, -1.0f + 1.6f * (i / 4)});
            globals_.setVector("_ObjPos" + std::to_string(i + 1), glm::vec4(centres.back(), 0));
            globals_.setFloat("_Radius" + std::to_string(i + 1), 0.5f);
        }
        const Image image = draw();
        for (const glm::vec3& c : centres)
            EXPECT_GT(pixel(image, screenOf(c)).sum(), night.sum() * 3 / 2) << c.x << ", " << c.z;
        // Between circles, before the first row, and where a slot that is not lit would lie.
        for (const glm::vec3 p : {glm::vec3(-1.6f, 0, -1.0f), glm::vec3(0, 0, -2.5f), glm::vec3(0)})
            EXPECT_NEAR(pixel(image, screenOf(p)).sum(), night.sum(), 6) << p.x << ", " << p.z;
    }
}

TEST_F(OffscreenRender, WorldAxesLandWhereTheCameraConventionSays) {
    const MeshHandle box = assets_.addMesh("box", makeBox());
    const MaterialHandle red = material({1, 0, 0, 1}, false);
    const glm::vec2 centre = screenOf({0, 0, 0});
    struct Case {
        glm::vec3 position;
        glm::vec2 direction;  // on screen, from the centre
    };
    for (const Case& c : {Case{{3, 0, 0}, {1, 0}}, Case{{-3, 0, 0}, {-1, 0}},
                          Case{{0, 0, 3}, {0, 1}}, Case{{0, 0, -3}, {0, -1}}}) {
        SCOPED_TRACE(testing::Message() << "box at " << c.position.x << ", " << c.position.z);
        frame_.items = {{box, red, at(c.position)}};
        const Image image = draw();
        glm::vec2 sum{0.0f};
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.pixel(x, y);
                if (p[0] > 200 && p[1] < 50 && p[2] < 50) {
                    sum += glm::vec2(x, image.height - 1 - y);
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 20);
        const glm::vec2 centroid = sum / static_cast<float>(count);
        EXPECT_GT(glm::dot(centroid - centre, c.direction), 15.0f);
        // The CPU projection agrees with what the GPU drew.
        EXPECT_LT(glm::length(centroid - screenOf(c.position)), 6.0f);
    }
}

TEST_F(OffscreenRender, NearSolidHidesFarSolidWhateverTheOrder) {
    const MeshHandle box = assets_.addMesh("box", makeBox());
    const MaterialHandle red = material({1, 0, 0, 1}, false);
    const MaterialHandle green = material({0, 1, 0, 1}, false);
    // Along the camera ray through the origin: green nearer, red farther; red submitted last.
    frame_.items = {{box, green, at({0, 5, -4})}, {box, red, at({0, 0, 0}, glm::vec3(3))}};
    const Rgb seen = pixel(draw(), screenOf({0, 0, 0}));
    EXPECT_GT(seen.g, 200);
    EXPECT_LT(seen.r, 50);
}

TEST_F(OffscreenRender, TransparentItemsBlendBackToFrontOverOpaque) {
    addGround();
    const MeshHandle plane = assets_.addMesh("plane", makePlane(4, 4));
    const MaterialHandle red = material({1, 0, 0, 0.6f}, false, true);
    const MaterialHandle blue = material({0, 0, 1, 0.6f}, false, true);
    // Both planes cover the ground's centre on screen; red is nearer the camera and is
    // submitted first, so only sorting draws it last.
    frame_.items.push_back({plane, red, at({0, 5, -4})});
    frame_.items.push_back({plane, blue, at({0, 2.5f, -2})});
    const Rgb seen = pixel(draw(), screenOf({0, 0, 0}));
    EXPECT_GT(seen.r, seen.b + 40) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_GT(seen.b, 20);  // the far plane still shows through
}

TEST_F(OffscreenRender, TwoThousandBoxesInTwentyMaterialsStayWithinTheDrawBudget) {
    const MeshHandle box = assets_.addMesh("box", makeBox({0.08f, 0.08f, 0.08f}));
    std::vector<MaterialHandle> materials;
    for (int m = 0; m < 20; ++m)
        materials.push_back(material({m / 20.0f, 0.5f, 0.5f, 1}));
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p{(i % 50) * 0.1f - 2.5f, 0.0f, (i / 50) * 0.1f - 2.0f};
        frame_.items.push_back({box, materials[(i * 7) % 20], at(p)});
    }
    // Behind the camera and past the far plane: never sent to the driver.
    frame_.items.push_back({box, materials[0], at({0, 10, -30})});
    frame_.items.push_back({box, materials[1], at({0, 0, 150})});
    draw();
    EXPECT_LE(renderer_->stats().drawCalls, 40);
    EXPECT_EQ(renderer_->stats().instances, 2000);
}

TEST_F(OffscreenRender, VertexColoursTintTheMaterialAndMeshesWithoutStayWhite) {
    MeshData tinted = makePlane(60, 60);
    tinted.colors.assign(tinted.positions.size(), {1.0f, 0.5f, 0.0f});
    const MeshHandle floor = assets_.addMesh("tinted", tinted);
    const MeshHandle plain = assets_.addMesh("plain", makePlane(2, 2));
    frame_.items = {{floor, material({0.8f, 0.8f, 0.8f, 1}, false)},
                    {plain, material({0.2f, 0.4f, 0.6f, 1}, false), at({0, 0.5f, 0})}};
    const Image image = draw();
    const Rgb ground = pixel(image, screenOf({4, 0, 4}));
    EXPECT_NEAR(ground.r, 204, 2);
    EXPECT_NEAR(ground.g, 102, 2);
    EXPECT_EQ(ground.b, 0);
    const Rgb square = pixel(image, screenOf({0, 0.5f, 0}));
    EXPECT_NEAR(square.r, 51, 2);
    EXPECT_NEAR(square.g, 102, 2);
    EXPECT_NEAR(square.b, 153, 2);
}

TEST_F(OffscreenRender, CountedFragmentsShowLayersTheDepthTestHidesAndLeaveTheFrameAlone) {
    // Two floors over the whole view, the upper one nearer (so drawn first), and an overlay
    // square of a quarter of the screen.
    const MaterialHandle grey = material({0.5f, 0.5f, 0.5f, 1}, false);
    frame_.items = {{assets_.addMesh("lower", makePlane(60, 60)), grey, at({0, -1, 0})},
                    {assets_.addMesh("upper", makePlane(60, 60)), grey, at({0, 0, 0})}};
    frame_.overlay = {{.position = {0, 0}, .size = {90, 160}}};
    draw();
    const RenderStats before = renderer_->stats();

    const FragmentCounts shaded = renderer_->countFragments(frame_, assets_, globals_);
    EXPECT_NEAR(shaded.opaque, 1.0, 0.01) << "the lower floor fails the depth test";
    EXPECT_NEAR(shaded.overlay, 0.25, 0.01);
    const FragmentCounts covered = renderer_->countFragments(frame_, assets_, globals_, false);
    EXPECT_NEAR(covered.opaque, 2.0, 0.01);
    EXPECT_EQ(covered.blended, 0.0);
    EXPECT_EQ(renderer_->stats().drawCalls, before.drawCalls);

    // The next frame is drawn as ever.
    const Rgb seen = pixel(draw(), screenOf({4, 0, 4}));
    EXPECT_NEAR(seen.r, 128, 2);
    EXPECT_EQ(seen.r, seen.b);
}

TEST_F(OffscreenRender, BlobShadowsDarkenTheGroundAndParticlesShow) {
    addGround();
    globals_.setVector("_ObjPos1", {0, 0, 0, 0});
    globals_.setFloat("_Radius1", 20.0f);
    frame_.shadows.push_back({{-2, 0, 0}, 1.0f, 0.6f});
    frame_.particles.push_back({{2, 1, 0}, 1.0f, {0, 1, 0, 1}});
    const Image image = draw();
    const Rgb shaded = pixel(image, screenOf({-2, 0, 0}));
    const Rgb open = pixel(image, screenOf({-2, 0, 2}));
    EXPECT_LT(shaded.sum(), open.sum() * 3 / 4);
    const Rgb spark = pixel(image, screenOf({2, 1, 0}));
    EXPECT_GT(spark.g, 200);
    EXPECT_LT(spark.r, 60);
    EXPECT_EQ(renderer_->stats().shadows, 1);
    EXPECT_EQ(renderer_->stats().particles, 1);
}

TEST_F(OffscreenRender, OverlayQuadsSitInPixelsFromTheBottomLeft) {
    // A 4x4 texture: top half white, bottom half black.
    Image texture{4, 4, std::vector<std::uint8_t>(64, 255)};
    for (int y = 2; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            texture.pixel(x, y)[0] = texture.pixel(x, y)[1] = texture.pixel(x, y)[2] = 0;
    }
    const TextureHandle tex = assets_.addTexture(texture);
    frame_.overlay = {
        {.position = {0, 0}, .size = {10, 10}, .color = {1, 0, 0, 1}},
        {.position = {20, 20}, .size = {40, 40}, .texture = tex},
        {.position = {100, 20}, .size = {40, 40}, .color = {0, 1, 0, 1}, .radialFill = 0.25f},
        {.position = {100, 100}, .size = {40, 40}, .color = {0, 0, 1, 1}, .cornerRadius = 20},
    };
    Image image = draw();
    EXPECT_EQ(pixel(image, {5, 5}).r, 255);
    EXPECT_EQ(pixel(image, {5, 5}).g, 0);
    EXPECT_EQ(pixel(image, {12, 5}).r, 0);
    EXPECT_EQ(pixel(image, {40, 50}).sum(), 3 * 255);  // upper part of the quad: image top
    EXPECT_EQ(pixel(image, {40, 30}).sum(), 0);
    EXPECT_EQ(pixel(image, {130, 50}).g, 255);  // clockwise from twelve: top right kept
    EXPECT_EQ(pixel(image, {110, 50}).g, 0);    // top left cut
    EXPECT_EQ(pixel(image, {130, 30}).g, 0);    // bottom right cut
    EXPECT_EQ(pixel(image, {120, 120}).b, 255);
    EXPECT_EQ(pixel(image, {101, 101}).b, 0);    // the corner is rounded away
    EXPECT_EQ(renderer_->stats().drawCalls, 3);  // the untextured neighbours share a draw

    // A changed texture is uploaded again before it is drawn.
    for (std::size_t i = 0; i < texture.rgba.size(); i += 4)
        texture.rgba[i + 1] = 0;
    assets_.setTexture(tex, texture);
    image = draw();
    const Rgb top = pixel(image, {40, 50});
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.g, 0);

    // Changed rows alone go up in place of the whole picture: the top row turns blue and the
    // rest stays as it was.
    const std::vector<std::uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255,
                                            0, 0, 255, 255, 0, 0, 255, 255};
    assets_.setTextureRows(tex, 0, 1, blue.data());
    image = draw();
    EXPECT_EQ(renderer_->stats().textureUploads, 1);
    const Rgb row0 = pixel(image, {40, 58});
    EXPECT_GT(row0.b, 200);
    EXPECT_LT(row0.r, 50);
    const Rgb row1 = pixel(image, {40, 43});
    EXPECT_GT(row1.r, 200) << "the row below keeps its red and blue";
    EXPECT_GT(row1.b, 200);
    EXPECT_EQ(pixel(image, {40, 30}).sum(), 0);
    image = draw();
    EXPECT_EQ(renderer_->stats().textureUploads, 0) << "nothing changed, nothing sent";
}

TEST_F(OffscreenRender, ATextureChangedFrameAfterFrameShowsEveryChangeSoFar) {
    // Four black rows, drawn 80 pixels high: each row a band of 20. A changed texture is written
    // into a copy the frames before did not draw from, which then lags some changes behind.
    const TextureHandle tex = assets_.addTexture(Image{1, 4, std::vector<std::uint8_t>(16, 0)});
    frame_.overlay = {{.position = {20, 20}, .size = {40, 80}, .texture = tex}};
    draw();
    const std::uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        assets_.setTextureRows(tex, row, 1, colours[row]);
        const Image image = draw();
        for (int shown = 0; shown < 4; ++shown) {
            // Image rows run from the top: row 0 is the band at 80..100. Filtering blends a
            // little of the next row in.
            const Rgb at = pixel(image, {40.0f, 90.0f - 20.0f * static_cast<float>(shown)});
            const bool changed = shown <= row;
            EXPECT_NEAR(at.r, changed ? colours[shown][0] : 0, 16) << "band of row " << shown;
            EXPECT_NEAR(at.g, changed ? colours[shown][1] : 0, 16) << "band of row " << shown;
            EXPECT_NEAR(at.b, changed ? colours[shown][2] : 0, 16) << "band of row " << shown;
        }
    }
}

// Vertex data goes into buffers taken in turn, the same data as last time into none: each frame
// still draws what it was handed, when it moves, stays, goes back, grows and shrinks.
TEST_F(OffscreenRender, QuadsMovedFrameAfterFrameLandWhereEachFramePutThem) {
    struct Step {
        float x;
        int quads;
    };
    const Step steps[] = {{10, 1},  {50, 1},  {90, 1}, {90, 1}, {10, 1},
                          {130, 1}, {50, 40}, {90, 2}, {10, 1}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Step& step = steps[i];
        // The first quad in the probed row, the last above it, any between further up.
        frame_.overlay.assign(static_cast<std::size_t>(step.quads),
                              {.position = {step.x, 200}, .size = {20, 20}, .color = {1, 1, 1, 1}});
        frame_.overlay.front().position.y = 20;
        if (step.quads > 1) frame_.overlay.back().position.y = 110;
        const Image image = draw();
        for (const float x : {10.0f, 50.0f, 90.0f, 130.0f}) {
            const bool here = x == step.x;
            EXPECT_EQ(pixel(image, {x + 10.0f, 30.0f}).sum(), here ? 3 * 255 : 0) << x;
            EXPECT_EQ(pixel(image, {x + 10.0f, 120.0f}).sum(), here && step.quads > 1 ? 3 * 255 : 0)
                << x << ", the last quad";
        }
    }
}

TEST_F(OffscreenRender, ATurnedOverlayQuadTurnsAboutItsCentre) {
    // 60 x 10 lying, turned a quarter: it stands 10 wide and 60 high round (100, 100).
    frame_.overlay = {
        {.position = {70, 95}, .size = {60, 10}, .color = {1, 0, 0, 1}, .right = {0, 1}}};
    const Image image = draw();
    EXPECT_EQ(pixel(image, {100, 125}).r, 255);
    EXPECT_EQ(pixel(image, {100, 75}).r, 255);
    EXPECT_EQ(pixel(image, {125, 100}).r, 0);
    EXPECT_EQ(pixel(image, {75, 100}).r, 0);
}

TEST_F(OffscreenRender, TexturesOfAnySizeFillTheirQuadToTheEdge) {
    // 3x3: white with a blue right column. Stored padded, it must still reach the quad's edges.
    Image texture{3, 3, std::vector<std::uint8_t>(36, 255)};
    for (int y = 0; y < 3; ++y)
        texture.pixel(2, y)[0] = texture.pixel(2, y)[1] = 0;
    frame_.overlay = {
        {.position = {20, 20}, .size = {30, 30}, .texture = assets_.addTexture(texture)}};
    const Image image = draw();
    EXPECT_EQ(pixel(image, {22, 35}).sum(), 3 * 255);
    EXPECT_EQ(pixel(image, {33, 35}).sum(), 3 * 255);  // the blue third starts at 40
    for (const glm::ivec2 at : {glm::ivec2(48, 35), glm::ivec2(49, 49), glm::ivec2(49, 20)}) {
        const Rgb edge = pixel(image, at);
        EXPECT_EQ(edge.b, 255) << at.x << "," << at.y;
        EXPECT_LT(edge.r, 40) << at.x << "," << at.y;
    }
}

TEST_F(OffscreenRender, WarmUpLeavesNoCopiesOfItsOwnBehind) {
    renderer_->warmUp();
    // Handle 1 of the game's assets must not draw the warm-up's mesh or texture of handle 1.
    const TextureHandle black =
        assets_.addTexture(Image{2, 2, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}});
    frame_.overlay = {{.position = {20, 20}, .size = {40, 40}, .texture = black}};
    frame_.items.push_back(
        {assets_.addMesh("floor", makePlane(60, 60)), material({1, 0, 0, 1}, false)});
    const Image image = draw();
    EXPECT_EQ(pixel(image, {40, 40}).sum(), 0);
    const Rgb floor = pixel(image, screenOf({0, 0, 2}));
    EXPECT_EQ(floor.r, 255);
    EXPECT_EQ(floor.g, 0);
}

TEST_F(OffscreenRender, ScreenshotIsAPngOfTheWindowSizeTopRowFirst) {
    frame_.overlay = {{.position = {0, 310}, .size = {10, 10}, .color = {1, 0, 0, 1}},
                      {.position = {170, 0}, .size = {10, 10}, .color = {0, 0, 1, 1}}};
    renderer_->render(frame_, assets_, globals_);
    const std::string path =
        (std::filesystem::temp_directory_path() / "lk_render_screenshot_test.png").string();
    renderer_->saveScreenshot(path);
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    const stbi_uc* topLeft = png + (2 * w + 2) * 4;
    const stbi_uc* bottomRight = png + ((h - 3) * w + (w - 3)) * 4;
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[2], 0);
    EXPECT_EQ(bottomRight[0], 0);
    EXPECT_EQ(bottomRight[2], 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
    EXPECT_THROW(renderer_->saveScreenshot("/nonexistent-dir/shot.png"), RenderError);
}
