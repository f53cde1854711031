#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// Placement of a UI element inside its parent's rectangle (the parent element or the canvas), in
// canvas units. The anchors are fractions of the parent rectangle; when they coincide the
// element has size sizeDelta, otherwise it stretches between them and sizeDelta is added. The
// pivot (a fraction of the element) sits at the anchor point plus anchoredPosition. The
// object's Transform adds its local rotation and scale about the pivot; its local position is
// not used inside a canvas. An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The element's rectangle relative to its pivot, in canvas units (none outside a canvas).
    std::optional<UiRect> rect() const;
    // The element's bounds in screen pixels, origin at the bottom left (none unless it is under
    // a screen overlay canvas).
    std::optional<UiRect> screenRect() const;
    // Moves the element so that its pivot lands on a screen pixel; false (nothing changed) unless
    // it is under a screen overlay canvas.
    bool SetScreenPosition(Vec2 pixel);
};

}  // namespace engine
