#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Scene;
class UiGraphic;

struct RaycastHit {
    Ref<GameObject> gameObject;
    Ref<UiGraphic> graphic;
    Ref<Canvas> canvas;
};

// Every shown, enabled raycast-target graphic of the screen overlay canvases whose rectangle
// holds the screen point (pixels, origin bottom left), topmost first, whatever its colour (a
// clear image still blocks). World canvases take no pointer.
std::vector<RaycastHit> UiRaycast(const Scene& scene, Vec2 screenPoint);
bool IsPointerOverUI(const Scene& scene, Vec2 screenPoint);
// The button a press at the point goes to: the first active and enabled Button on the topmost
// hit's object or above it in its canvas; none when nothing is hit or the topmost hit belongs
// to no button.
Button* ButtonAt(const Scene& scene, Vec2 screenPoint);

}  // namespace engine
