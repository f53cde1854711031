#pragma once

#include <string>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class ImageType { Simple, Filled };

// A tinted sprite filling the element's rectangle. The sprite is a shape name of SpriteShapes
// ("panel", "circle", "coin", ...); empty draws a plain rectangle; any other name is handed to
// the renderer as a texture key. A filled image keeps only fillAmount of itself (FillGeometry).
// (Named UiImage: engine::Image is the renderer's pixel buffer.)
class UiImage : public UiGraphic {
  public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // OriginHorizontal, OriginVertical or Origin360 by fillMethod.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool clockwise = true;

    FillSettings fill() const { return {fillMethod, fillOrigin, fillAmount, clockwise}; }
};

}  // namespace engine
