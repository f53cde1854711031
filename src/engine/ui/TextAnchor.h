#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Where a block of text of the given size goes inside a rectangle (y up); it may overflow.
UiRect AlignText(const UiRect& box, Vec2 textSize, TextAnchor anchor);

}  // namespace engine
