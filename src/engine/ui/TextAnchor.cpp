#include "engine/ui/TextAnchor.h"

namespace engine {

UiRect AlignText(const UiRect& box, Vec2 textSize, TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    // Column 0..2 is left, centre, right; row 0..2 is upper, middle, lower.
    const float fx = static_cast<float>(index % 3) * 0.5f;
    const float fy = 1.0f - static_cast<float>(index / 3) * 0.5f;
    const Vec2 slack = box.size - textSize;
    return {box.min + Vec2(slack.x * fx, slack.y * fy), textSize};
}

}  // namespace engine
