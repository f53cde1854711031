/*
 * Writes a small image, reads it back with stb_image and compares the bytes, then checks that
 * failures raise RenderError.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "engine/render/PngFile.h"
#include "engine/render/RenderError.h"

using namespace engine;

TEST(PngFile, WritesPixelsTopRowFirstAndNamesThePathOnFailure) {
    // Red and green on top, blue and half-transparent white below: a flipped row order or lost
    // alpha would show.
    Image image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    const std::string path =
        (std::filesystem::temp_directory_path() / "lk_render_png_test.png").string();
    writePng(path, image);
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so 16 bytes can be
    // compared.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + 16), image.rgba);
    stbi_image_free(pixels);
    std::filesystem::remove(path);

    try {
        writePng("/nonexistent-dir/shot.png", image);
        FAIL() << "no error";
    } catch (const RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/shot.png"), std::string::npos);
    }
    EXPECT_THROW(writePng(path, Image{}), RenderError);
}
