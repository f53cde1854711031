/*
 * Keeps the scene's UiCanvasList in step with enabling and disabling, and derives canvas units
 * from the screen height.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/ScreenInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvasList.h"

namespace engine {

void Canvas::OnEnable() {
    if (auto* list = scene().GetModule<UiCanvasList>()) list->Add(*this);
}

void Canvas::OnDisable() {
    if (auto* list = scene().GetModule<UiCanvasList>()) list->Remove(*this);
}

Vec2 Canvas::screenSize() const {
    if (const auto* screen = scene().GetModule<ScreenInfo>())
        return {static_cast<float>(screen->width()), static_cast<float>(screen->height())};
    return referenceResolution;
}

float Canvas::scaleFactor() const {
    // A zero or negative reference height cannot give a usable ratio, so it counts as unscaled.
    if (renderMode == RenderMode::WorldSpace || referenceResolution.y <= 0.0f) return 1.0f;
    return screenSize().y / referenceResolution.y;
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        const auto* rect = gameObject().GetComponent<RectTransform>();
        return rect ? rect->sizeDelta : referenceResolution;
    }
    const float scale = scaleFactor();
    // A 1080 x 2400 screen with a reference height of 1920 has scale 1.25, giving 864 x 1920
    // units. A screen height of 0 gives scale 0, which must not be divided by.
    return scale > 0.0f ? screenSize() / scale : referenceResolution;
}

}  // namespace engine
