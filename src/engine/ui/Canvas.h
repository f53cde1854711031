#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RenderMode { ScreenOverlay, WorldSpace };

// The root of a UI tree. A screen overlay canvas covers the screen and scales its units with the
// screen height: a canvas is always referenceResolution.y units tall. A world-space canvas lies
// in the plane z = 0 of its object's transform, one canvas unit per local unit, so the object's
// scale turns canvas units into world units; its RectTransform (when present) gives its size and
// pivot, otherwise it is referenceResolution in size, centred.
// A canvas inside another canvas's tree is a plain container of that tree.
class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenOverlay;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // Lower draws first; ties keep hierarchy order.
    int sortingOrder = 0;

    // Screen pixels per canvas unit: screen height / reference height (1 in world space).
    float scaleFactor() const;
    // The screen in pixels (ScreenInfo; the reference resolution when the scene has none).
    Vec2 screenSize() const;
    // The canvas rectangle's size in canvas units.
    Vec2 size() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
