#pragma once

#include <string>

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// A line of text placed in the element's rectangle; fontSize is the glyph height in canvas
// units. Text lets the pointer through unless it is made a raycast target.
// (Named UiText to sit beside UiImage.)
class UiText : public UiGraphic {
  public:
    UiText() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace engine
