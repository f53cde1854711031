/*
 * Checks that padding grows an image to power-of-two sides while the source pixels keep their
 * coordinates. One repeated column or row follows the source edge.
 */
#include <gtest/gtest.h>

#include "engine/render/ImagePadding.h"

using namespace engine;

// Zero goes up to 1 and exact powers stay as they are.
TEST(ImagePadding, PowersOfTwo) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(PowerOfTwoAtLeast(n), expected) << n;
}

TEST(ImagePadding, KeepsTheImageRepeatsItsEdgeOnceAndClearsTheRest) {
    Image image{3, 2, {}};
    // Red runs from 10 to 60 in reading order, so red alone identifies a pixel: 30 and 60 end the
    // two rows.
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(10 * (i + 1)), 0, 0, 255});
    const Image padded = PadToPowerOfTwo(image);
    ASSERT_EQ(padded.width, 4);
    ASSERT_EQ(padded.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(padded.pixel(x, y)[0], image.pixel(x, y)[0]) << x << "," << y;
    EXPECT_EQ(padded.pixel(3, 0)[0], 30);  // the last column again
    EXPECT_EQ(padded.pixel(3, 1)[0], 60);

    const Image square = PadToPowerOfTwo(Image{3, 3, std::vector<std::uint8_t>(36, 200)});
    ASSERT_EQ(square.height, 4);
    EXPECT_EQ(square.pixel(0, 3)[3], 200);  // the last row again
    EXPECT_EQ(square.pixel(3, 3)[3], 200);  // and its repeated corner
    EXPECT_EQ(square.pixel(3, 0)[3], 200);

    // Width 5 grows to 8, so column 5 repeats the edge and 6 lies beyond it.
    const Image wide = PadToPowerOfTwo(Image{5, 1, std::vector<std::uint8_t>(20, 9)});
    ASSERT_EQ(wide.width, 8);
    EXPECT_EQ(wide.pixel(5, 0)[0], 9);
    EXPECT_EQ(wide.pixel(6, 0)[3], 0);  // beyond the repeated edge: transparent
}
