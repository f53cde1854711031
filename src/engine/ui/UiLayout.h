#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;

// Where an element sits: its rectangle in its own space (origin at its pivot, canvas units) and
// the map from that space to its canvas's output space, which is screen pixels (origin bottom
// left) for a screen overlay canvas and the canvas plane in canvas units for a world canvas.
struct UiFrame {
    UiAffine toOutput{1.0f};
    UiRect rect;

    UiQuad quad() const { return MapRect(toOutput, rect); }
};

// Canvases that draw on their own (shown, enabled, no canvas above them), lowest sortingOrder
// first, ties in hierarchy order: the draw order of the canvases. From the scene's UiCanvasList
// when it has one, else from a walk over the scene.
std::vector<Canvas*> RootCanvases(const Scene& scene);
// The outermost canvas above or on the object; none when it is not in a canvas tree.
Canvas* RootCanvasOf(const GameObject& object);

UiFrame CanvasFrame(const Canvas& canvas);
// A child's frame inside its parent's; extraScale multiplies the object's own scale.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child, float extraScale = 1.0f);
// The point of the parent rectangle that an element's anchoredPosition is measured from.
Vec2 AnchorReference(const UiRect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot);
// The frame of any object of a canvas tree, shown or not; none outside a canvas tree.
std::optional<UiFrame> FrameOf(const GameObject& object);
// A world canvas's plane to world space.
Mat4 CanvasToWorld(const Canvas& canvas);

struct UiWalkOptions {
    // Shrink held buttons as drawn (raycasts use the layout as it is).
    bool pressedFeedback = false;
};
using UiVisitor = std::function<void(GameObject& object, const UiFrame& frame)>;
// Every shown object of the canvas's tree, the canvas first, in draw order: a parent before its
// children, earlier siblings before later ones.
void WalkCanvas(const Canvas& canvas, const UiVisitor& visit, UiWalkOptions options = {});

}  // namespace engine
