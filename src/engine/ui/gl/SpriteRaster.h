#pragma once

#include "engine/render/Image.h"
#include "engine/ui/SpriteTriangle.h"

namespace engine {

// Paints sprite triangles into a square image, rows top down: grey by shade, alpha by coverage
// (supersampled, later triangles over earlier ones), so that a quad's colour tints it.
Image RasterizeSprite(const SpriteGeometry& geometry, int size);

}  // namespace engine
