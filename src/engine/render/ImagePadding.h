#pragma once

#include "engine/render/Image.h"

namespace engine {

// The smallest power of two not below `n` (1 for n <= 1).
int PowerOfTwoAtLeast(int n);

// `image` in the top-left corner of an image whose sides are powers of two. Its last column and
// row are repeated once beyond its edge, so that filtering right at the edge samples the image
// and not the padding; the rest of the padding is transparent black.
Image PadToPowerOfTwo(const Image& image);

}  // namespace engine
