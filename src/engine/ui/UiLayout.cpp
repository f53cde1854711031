/*
 * Places UI elements by working down the object tree: CanvasFrame gives the starting frame, and
 * ChildFrame derives a child's frame from its parent's. WalkCanvas does this for a whole shown
 * tree, while FrameOf follows the single chain down to one object, so the two agree as long as
 * pressed feedback is off. A canvas nested under another is laid out as an ordinary element.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvasList.h"

namespace engine {
namespace {

bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

struct Layout {
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{0.0f};
};

// A missing RectTransform fills its parent.
Layout LayoutOf(const GameObject& object) {
    const auto* r = object.GetComponent<RectTransform>();
    if (!r) return {};
    return {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
}

float FeedbackScale(const GameObject& object, const UiWalkOptions& options) {
    if (!options.pressedFeedback) return 1.0f;
    const auto* button = object.GetComponent<Button>();
    return button && button->showsPressed() ? button->pressedScale : 1.0f;
}

void Walk(GameObject& object, const UiFrame& frame, const UiVisitor& visit,
          const UiWalkOptions& options) {
    visit(object, frame);
    for (GameObject* child : object.children()) {
        if (!child->activeInHierarchy()) continue;
        // The feedback scale enters the child's frame, so everything below a held button shrinks
        // with it.
        Walk(*child, ChildFrame(frame, *child, FeedbackScale(*child, options)), visit, options);
    }
}

// Where the object stands in the scene: the sibling index of it and each ancestor, root first.
// Compared, the earlier one comes first in hierarchy order.
std::vector<int> HierarchyPlace(const GameObject& object) {
    std::vector<int> place;
    for (const GameObject* o = &object; o; o = o->parent())
        place.push_back(o->SiblingIndex());
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

std::vector<Canvas*> RootCanvases(const Scene& scene) {
    std::vector<Canvas*> roots;
    const auto* list = scene.GetModule<UiCanvasList>();
    if (list) {
        std::vector<std::pair<std::vector<int>, Canvas*>> placed;
        for (Canvas* canvas : list->canvases())
            if (canvas->isActiveAndEnabled() && !canvas->destroyRequested() &&
                !HasCanvasAbove(canvas->gameObject()))
                placed.emplace_back(HierarchyPlace(canvas->gameObject()), canvas);
        // Places compare index by index: {0, 2} comes before {0, 3}, and both before {1}.
        std::sort(placed.begin(), placed.end());
        for (auto& [place, canvas] : placed)
            roots.push_back(canvas);
    } else {
        for (Canvas* canvas : scene.FindObjectsOfType<Canvas>())
            if (canvas->isActiveAndEnabled() && !HasCanvasAbove(canvas->gameObject()))
                roots.push_back(canvas);
    }
    // The sort must be stable, or canvases of equal sortingOrder would lose the order they were
    // gathered in.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Keeps overwriting on the way up, so the last canvas found is the outermost.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

UiFrame CanvasFrame(const Canvas& canvas) {
    const Vec2 size = canvas.size();
    if (canvas.renderMode == RenderMode::WorldSpace) {
        const auto* rect = canvas.gameObject().GetComponent<RectTransform>();
        const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
        // The origin is the pivot: size (200, 100) with pivot (0.5, 0.5) starts at (-100, -50).
        return {UiAffine(1.0f), {-pivot * size, size}};
    }
    return {UiScale(Vec2(canvas.scaleFactor())), {{0.0f, 0.0f}, size}};
}

Vec2 AnchorReference(const UiRect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    const Vec2 aMin = parentRect.min + anchorMin * parentRect.size;
    const Vec2 aMax = parentRect.min + anchorMax * parentRect.size;
    // The pivot picks the point between the two anchors, per axis: 0 is the lower one, 1 the
    // upper.
    return aMin + (aMax - aMin) * pivot;
}

UiFrame ChildFrame(const UiFrame& parent, const GameObject& child, float extraScale) {
    const Layout r = LayoutOf(child);
    // sizeDelta adds to the span between the anchors: in a parent 100 wide, anchors 0 to 1 with
    // -20 give 80, while anchors that coincide leave sizeDelta as the whole size.
    const Vec2 span = (r.anchorMax - r.anchorMin) * parent.rect.size;
    const Vec2 size = span + r.sizeDelta;
    const Vec2 pivotAt =
        AnchorReference(parent.rect, r.anchorMin, r.anchorMax, r.pivot) + r.anchoredPosition;
    const Transform& t = child.transform();
    const Vec2 scale = Vec2(t.localScale()) * extraScale;
    UiFrame frame;
    // Applied right to left: rotate and scale about the element's origin, move that origin to
    // pivotAt, then go through the parent's map. Since rect is laid out with the pivot at the
    // origin, elements turn and grow about their pivot.
    frame.toOutput =
        parent.toOutput * UiTranslate(pivotAt) * UiRotateScale(t.localRotation(), scale);
    frame.rect = {-r.pivot * size, size};
    return frame;
}

std::optional<UiFrame> FrameOf(const GameObject& object) {
    const Canvas* root = RootCanvasOf(object);
    if (!root) return std::nullopt;
    std::vector<const GameObject*> chain;
    // The root's own object stays out of the chain because CanvasFrame already covers it.
    // RootCanvasOf found it on this same climb, so the loop is sure to meet it.
    for (const GameObject* o = &object; o != &root->gameObject(); o = o->parent())
        chain.push_back(o);
    UiFrame frame = CanvasFrame(*root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = ChildFrame(frame, **it);
    return frame;
}

Mat4 CanvasToWorld(const Canvas& canvas) {
    return canvas.transform().localToWorld();
}

void WalkCanvas(const Canvas& canvas, const UiVisitor& visit, UiWalkOptions options) {
    GameObject& root = canvas.gameObject();
    // Walk checks children only, so the root's own state has to be checked here.
    if (!root.activeInHierarchy()) return;
    Walk(root, CanvasFrame(canvas), visit, options);
}

}  // namespace engine
