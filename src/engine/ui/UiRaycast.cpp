/*
 * Hit-tests a screen point against the laid-out UI. UiRaycast gathers hits in draw order over the
 * overlay canvases and then flips them, and the other two functions read its result.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

std::vector<RaycastHit> UiRaycast(const Scene& scene, Vec2 screenPoint) {
    std::vector<RaycastHit> hits;
    for (Canvas* canvas : RootCanvases(scene)) {
        if (canvas->renderMode != RenderMode::ScreenOverlay) continue;
        WalkCanvas(*canvas, [&](GameObject& object, const UiFrame& frame) {
            // Graphics on one object share its frame, so the quad test runs at most once, and not
            // at all for objects without an eligible graphic.
            bool inside = false;
            bool known = false;
            for (UiGraphic* graphic : object.GetComponents<UiGraphic>()) {
                if (!graphic->raycastTarget || !graphic->enabled()) continue;
                if (!known) {
                    inside = frame.quad().Contains(screenPoint);
                    known = true;
                }
                if (inside) hits.push_back({&object, graphic, canvas});
            }
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool IsPointerOverUI(const Scene& scene, Vec2 screenPoint) {
    return !UiRaycast(scene, screenPoint).empty();
}

Button* ButtonAt(const Scene& scene, Vec2 screenPoint) {
    const auto hits = UiRaycast(scene, screenPoint);
    if (hits.empty()) return nullptr;
    // Stopping at the canvas's parent keeps the canvas object itself in the search; a canvas
    // without a parent gives null, and the climb then ends at the top.
    const GameObject* stop =
        hits.front().canvas ? hits.front().canvas->gameObject().parent() : nullptr;
    for (const GameObject* o = hits.front().gameObject.get(); o && o != stop; o = o->parent()) {
        for (Button* button : o->GetComponents<Button>())
            if (button->isActiveAndEnabled()) return button;
    }
    return nullptr;
}

}  // namespace engine
