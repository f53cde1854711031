/*
 * Reads an element's placement from the layout's frames and, in the other direction, solves for
 * the anchoredPosition that puts its pivot on a given pixel.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

bool OnScreenCanvas(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    return canvas && canvas->renderMode == RenderMode::ScreenOverlay;
}

}  // namespace

std::optional<UiRect> RectTransform::rect() const {
    const auto frame = FrameOf(gameObject());
    if (!frame) return std::nullopt;
    return frame->rect;
}

std::optional<UiRect> RectTransform::screenRect() const {
    if (!OnScreenCanvas(gameObject())) return std::nullopt;
    return FrameOf(gameObject())->quad().Bounds();
}

bool RectTransform::SetScreenPosition(Vec2 pixel) {
    const GameObject* parent = gameObject().parent();
    // The parent's frame is dereferenced unchecked below, so the parent must lie under a canvas
    // too.
    if (!parent || !OnScreenCanvas(gameObject()) || !RootCanvasOf(*parent)) return false;
    const UiFrame parentFrame = *FrameOf(*parent);
    const Vec2 local = Apply(glm::inverse(parentFrame.toOutput), pixel);
    // Anchors, pivot and size stay as they are, so the reference subtracted here still holds
    // afterwards.
    anchoredPosition = local - AnchorReference(parentFrame.rect, anchorMin, anchorMax, pivot);
    return true;
}

}  // namespace engine
