/*
 * Flattens canvases into a list of draw items and, for canvases in the world, projects those items
 * to pixels. For each canvas a Builder gathers the button tints, then WalkCanvas hands it objects
 * with their frames, and each visible graphic becomes an item with its quad and, if asked for, its
 * triangles. Shapes come from SpriteShapes cut to their fill, through UiShapeCache when the
 * options supply one. World items stay in canvas units until ProjectWorldItem or ProjectWorldItems
 * is given a camera, so the built items do not depend on the view.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

using Tints = std::unordered_map<const UiImage*, Vec4>;

// Gathered before the walk because a button's target may sit on another object, visited before the
// button itself. When two active buttons share a target, the later one's tint replaces the
// earlier.
Tints CollectTints(const Canvas& canvas) {
    Tints tints;
    for (const Button* button : canvas.gameObject().GetComponentsInChildren<Button>())
        if (button->isActiveAndEnabled())
            if (const UiImage* target = button->target()) tints[target] = button->tint();
    return tints;
}

SpriteGeometry BuildShape(const std::string& sprite, Vec2 size,
                          const std::optional<FillSettings>& fill) {
    SpriteGeometry geometry = SpriteShapes::Build(sprite, size);
    return fill ? ApplyFill(geometry, *fill) : geometry;
}

// Output units per canvas unit along the element's vertical axis.
float VerticalScale(const UiFrame& frame) {
    // This column is where one canvas unit of height ends up, so its length is the scale whatever
    // the rotation: (0, 2) turned by 90 degrees is (-2, 0), still 2.
    const glm::vec3 up = frame.toOutput[1];
    return std::sqrt(up.x * up.x + up.y * up.y);
}

// Holds references to the list, the canvas and the options, so it must not outlive the call that
// made it.
class Builder {
  public:
    Builder(std::vector<UiDrawItem>& items, const Canvas& canvas, const UiDrawOptions& options)
        : items_(items), canvas_(canvas), options_(options), tints_(CollectTints(canvas)) {}

    // An object with several graphics gives several items, in the order of its components;
    // disabled ones give none.
    void Visit(GameObject& object, const UiFrame& frame) {
        for (UiGraphic* graphic : object.GetComponents<UiGraphic>()) {
            if (!graphic->enabled()) continue;
            if (auto* image = dynamic_cast<UiImage*>(graphic)) AddImage(object, frame, *image);
            if (auto* text = dynamic_cast<UiText*>(graphic)) AddText(object, frame, *text);
        }
    }

  private:
    UiDrawItem Start(GameObject& object, const UiFrame& frame, UiDrawKind kind) const {
        UiDrawItem item;
        item.kind = kind;
        item.sortingOrder = canvas_.sortingOrder;
        item.source = &object;
        item.quad = frame.quad();
        item.unitScale = VerticalScale(frame);
        const float rest = canvas_.scaleFactor();
        // The tolerance is relative, so rounding in the frame does not count as scaling. With a
        // rest scale of 2, a unitScale of 2.00001 passes as unscaled and 1.8 does not.
        item.scaled = std::abs(item.unitScale - rest) > 1e-5f * rest;
        if (canvas_.renderMode == RenderMode::WorldSpace) {
            item.space = UiSpace::World;
            item.world = CanvasToWorld(canvas_);
        }
        return item;
    }

    void AddImage(GameObject& object, const UiFrame& frame, const UiImage& image) {
        const auto tint = tints_.find(&image);
        // An image no active button targets is multiplied by one and keeps its colour.
        const Vec4 color = image.color * (tint == tints_.end() ? Vec4(1.0f) : tint->second);
        if (color.a <= 0.0f) return;

        UiDrawItem item = Start(object, frame, UiDrawKind::Image);
        item.color = color;
        item.sprite = image.sprite.empty() ? "white" : image.sprite;
        // A name that is no built-in shape is taken as a texture key and drawn on the plain
        // rectangle.
        if (!SpriteShapes::Has(item.sprite)) {
            item.texture = item.sprite;
            item.sprite = "white";
        }
        std::optional<FillSettings> fill;
        if (image.type == ImageType::Filled) {
            fill = image.fill();
            item.unitWindow = FillWindow(*fill);
            // The other fill methods are described by the window alone. The amount is clamped here
            // because the item carries it to renderers that work from the quad.
            if (fill->method == FillMethod::Radial360)
                item.radial = RadialFill{std::clamp(fill->amount, 0.0f, 1.0f),
                                         static_cast<Origin360>(fill->origin), fill->clockwise};
        }
        // Owns a freshly built shape so that the reference below has something to refer to. A
        // cached shape stays in the cache, where a later Get may clear it, so the reference is
        // used up within this call.
        SpriteGeometry built;
        const SpriteGeometry& geometry =
            options_.shapes ? options_.shapes->Get(item.sprite, frame.rect.size, fill)
                            : (built = BuildShape(item.sprite, frame.rect.size, fill));
        // A fill that leaves nothing gives no item. This is why the shape is fetched even when the
        // caller wants no triangles.
        if (geometry.empty()) return;
        if (!options_.triangles) {
            items_.push_back(std::move(item));
            return;
        }
        item.triangles.reserve(geometry.size() * 3);
        for (const SpriteTriangle& t : geometry) {
            // Shade darkens the colour but leaves alpha alone: (1, 0.5, 0, 0.5) at shade 0.8
            // becomes (0.8, 0.4, 0, 0.5).
            const Vec4 shaded = color * Vec4(t.shade, t.shade, t.shade, 1.0f);
            for (const Vec2& p : t.p)
                item.triangles.push_back({item.quad.At(p), p, shaded});
        }
        items_.push_back(std::move(item));
    }

    void AddText(GameObject& object, const UiFrame& frame, const UiText& text) {
        if (text.text.empty() || text.color.a <= 0.0f) return;
        UiDrawItem item = Start(object, frame, UiDrawKind::Text);
        item.color = text.color;
        item.text = text.text;
        // With a unitScale of 3 on a canvas whose scaleFactor is 2, size 20 gives 60 here and 40
        // at rest.
        item.fontSize = text.fontSize * item.unitScale;
        item.restFontSize = text.fontSize * canvas_.scaleFactor();
        item.alignment = text.alignment;
        items_.push_back(std::move(item));
    }

    std::vector<UiDrawItem>& items_;
    const Canvas& canvas_;
    const UiDrawOptions& options_;
    Tints tints_;
};

// The pixel and depth mean something only when visible is true.
struct Projected {
    Vec2 pixel;
    float depth;
    bool visible;
};

// Maps the -1..1 range after the divide onto the viewport: (0.5, -0.5) in 800 x 600 lands on pixel
// (600, 150).
Projected Project(const Mat4& toClip, Vec2 viewport, Vec2 planePoint) {
    const Vec4 clip = toClip * Vec4(planePoint, 0.0f, 1.0f);
    // At or behind the eye w is zero or negative, and dividing by it would blow the point up or
    // mirror it.
    if (clip.w <= 1e-6f) return {{0.0f, 0.0f}, 0.0f, false};
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc * 0.5f + 0.5f) * viewport, clip.w, true};
}

}  // namespace

// Works on the item in place. A vertex that fails may follow others already turned into pixels, so
// after false the item is spoilt and cannot be projected again; depth is then left unset.
bool ProjectWorldItem(UiDrawItem& item, const Mat4& viewProjection, Vec2 viewport, float& depth) {
    const Mat4 toClip = viewProjection * item.world;
    const UiQuad local = item.quad;
    const Projected origin = Project(toClip, viewport, local.origin);
    const Projected x = Project(toClip, viewport, local.origin + local.axisX);
    const Projected y = Project(toClip, viewport, local.origin + local.axisY);
    // The whole canvas shares one depth, so its items keep their order.
    const Projected canvasOrigin = Project(toClip, viewport, {0.0f, 0.0f});
    if (!origin.visible || !x.visible || !y.visible || !canvasOrigin.visible) return false;
    // Without its triangles an image stands for its whole rectangle.
    if (item.kind == UiDrawKind::Image && item.triangles.empty() &&
        !Project(toClip, viewport, local.origin + local.axisX + local.axisY).visible)
        return false;
    for (UiVertex& v : item.triangles) {
        const Projected p = Project(toClip, viewport, v.position);
        if (!p.visible) return false;
        v.position = p.pixel;
    }
    const float localHeight = std::sqrt(glm::dot(local.axisY, local.axisY));
    const Vec2 screenUp = y.pixel - origin.pixel;
    // The height on screen over the height in canvas units gives the zoom: 50 units seen as 100
    // pixels double the font size. An element of no height has no such ratio and keeps its sizes.
    if (localHeight > 0.0f) {
        const float zoom = std::sqrt(glm::dot(screenUp, screenUp)) / localHeight;
        item.fontSize *= zoom;
        item.unitScale *= zoom;
    }
    // Three projected corners define the new quad; under perspective the fourth corner it implies
    // may differ from where that corner really projects.
    item.quad = {origin.pixel, x.pixel - origin.pixel, screenUp};
    item.upright = true;
    item.space = UiSpace::Screen;
    item.projected = true;
    // The coordinates are pixels now, so the placement in the world must not be applied again.
    item.world = Mat4(1.0f);
    depth = canvasOrigin.depth;
    return true;
}

const SpriteGeometry& UiShapeCache::Get(const std::string& sprite, Vec2 size,
                                        const std::optional<FillSettings>& fill) {
    // The key holds the values bit for bit: equal keys build equal shapes.
    std::string key = sprite;
    auto append = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    // The separator ends the name, so its letters cannot run into the bytes of the size.
    key.push_back('\0');
    append(size.x);
    append(size.y);
    // Without a fill the key stays shorter, which keeps a whole shape apart from a filled one of
    // the same name and size.
    if (fill) {
        append(static_cast<int>(fill->method));
        append(fill->origin);
        append(fill->amount);
        append(fill->clockwise);
    }
    auto found = shapes_.find(key);
    if (found != shapes_.end()) return found->second;
    // Clearing ends every reference handed out before, so a caller may use a result only until its
    // next Get.
    if (shapes_.size() >= kLimit) shapes_.clear();
    return shapes_.emplace(std::move(key), BuildShape(sprite, size, fill)).first->second;
}

// Appends without clearing, which lets BuildUiDrawList gather several canvases in one list.
void BuildCanvasItems(const Canvas& canvas, const UiDrawOptions& options,
                      std::vector<UiDrawItem>& items) {
    Builder builder(items, canvas, options);
    WalkCanvas(
        canvas, [&](GameObject& object, const UiFrame& frame) { builder.Visit(object, frame); },
        UiWalkOptions{.pressedFeedback = true});
}

UiDrawList BuildUiDrawList(const Scene& scene, const UiDrawOptions& options) {
    UiDrawList list;
    for (const Canvas* canvas : RootCanvases(scene))
        BuildCanvasItems(*canvas, options, list.items);
    return list;
}

void ProjectWorldItems(UiDrawList& list, const Mat4& viewProjection, Vec2 viewportPixels) {
    std::vector<std::pair<float, UiDrawItem>> world;
    std::vector<UiDrawItem> screen;
    for (UiDrawItem& item : list.items) {
        if (item.space == UiSpace::Screen) {
            screen.push_back(std::move(item));
            continue;
        }
        float depth = 0.0f;
        // Items that fail are not collected, so they vanish when the list is cleared below.
        if (ProjectWorldItem(item, viewProjection, viewportPixels, depth))
            world.emplace_back(depth, std::move(item));
    }
    // Farther canvases come first so that nearer ones paint over them. The sort has to be stable:
    // items of one canvas share a depth, and their order is their paint order.
    std::stable_sort(world.begin(), world.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    list.items.clear();
    for (auto& [depth, item] : world)
        list.items.push_back(std::move(item));
    // Screen items go last and so lie over everything in the world.
    for (UiDrawItem& item : screen)
        list.items.push_back(std::move(item));
}

}  // namespace engine
