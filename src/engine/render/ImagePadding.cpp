/*
 * Copies the image row by row into a zeroed buffer with rounded-up sides and adds the repeated
 * border pixels in the same pass.
 */
#include "engine/render/ImagePadding.h"

#include <algorithm>
#include <cstring>

namespace engine {

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

Image PadToPowerOfTwo(const Image& image) {
    Image padded{PowerOfTwoAtLeast(image.width), PowerOfTwoAtLeast(image.height), {}};
    padded.rgba.assign(static_cast<std::size_t>(padded.width) * padded.height * 4, 0);
    if (image.width <= 0 || image.height <= 0) return padded;
    // A side that is already a power of two has no spare line to fill: width 5 gives min(6, 8) = 6
    // columns, width 64 stays at 64.
    const int columns = std::min(image.width + 1, padded.width);
    const int rows = std::min(image.height + 1, padded.height);
    for (int y = 0; y < rows; ++y) {
        const int from = std::min(y, image.height - 1);
        std::memcpy(padded.pixel(0, y), image.pixel(0, from),
                    static_cast<std::size_t>(image.width) * 4);
        if (columns > image.width)
            std::memcpy(padded.pixel(image.width, y), image.pixel(image.width - 1, from), 4);
    }
    return padded;
}

}  // namespace engine
