#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;

enum class UiSpace {
    Screen,  // screen pixels, origin bottom left
    World,   // the canvas plane in canvas units; `world` places it
};

enum class UiDrawKind { Image, Text };

struct UiVertex {
    Vec2 position;  // output space of the item
    Vec2 uv;        // unit space of the sprite or texture, (0, 0) at its lower left
    Vec4 color;     // tint times the sprite's shade
};

struct RadialFill {
    float amount = 1.0f;
    Origin360 origin = Origin360::Top;
    bool clockwise = true;
};

// One thing to draw. Its geometry comes twice, so that an adapter takes what its renderer has:
// as final triangles (sprite shape, fill, rotation and scale applied), and as the element's
// quad with the texture window a horizontal or vertical fill keeps and the radial fill.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    UiSpace space = UiSpace::Screen;
    bool projected = false;  // a world item turned into a screen item by ProjectWorldItems
    Mat4 world{1.0f};        // World items: canvas plane (x, y, 0) to world space
    int sortingOrder = 0;
    Ref<GameObject> source;

    UiQuad quad;  // the element's rectangle in output space
    // A world item seen through the camera is drawn as an upright box of its projected size;
    // only a screen element turns with its transform.
    bool upright = false;
    float unitScale = 1.0f;  // output units per canvas unit (canvas and element scale)
    // The element or one above it in its canvas is scaled (a pop-in, a held button): its size
    // is passing, not one it rests at.
    bool scaled = false;
    Vec4 color{1.0f};  // the graphic's colour times its button's tint
    // Image: the sprite shape drawn ("white" for a plain or textured rectangle), and the texture
    // key when the image names no shape.
    std::string sprite;
    std::string texture;
    UiRect unitWindow{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::optional<RadialFill> radial;
    std::vector<UiVertex> triangles;  // three vertices each

    // Text: the string, the glyph height in output units (and what it is with no element
    // scaled), and its place in `quad`.
    std::string text;
    float fontSize = 0.0f;
    float restFontSize = 0.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
};

// Sprite shapes cut to their fill, kept from frame to frame by what they are made of, so that an
// image that did not change costs a look-up. A fill that moves every frame makes a new entry
// each time: past kLimit entries it starts over.
class UiShapeCache {
  public:
    static constexpr std::size_t kLimit = 256;

    const SpriteGeometry& Get(const std::string& sprite, Vec2 size,
                              const std::optional<FillSettings>& fill);
    std::size_t size() const { return shapes_.size(); }

  private:
    std::unordered_map<std::string, SpriteGeometry> shapes_;
};

struct UiDrawOptions {
    // The triangles of each image; a renderer that draws from the quads does without.
    bool triangles = true;
    UiShapeCache* shapes = nullptr;  // none: every shape is built afresh
};

// Everything the canvases show, in draw order: canvases by sortingOrder (then hierarchy),
// inside a canvas parents before children and earlier siblings first; fully transparent
// graphics and empty texts are left out.
UiDrawList BuildUiDrawList(const Scene& scene, const UiDrawOptions& options = {});
// The items of one root canvas, as BuildUiDrawList lists them, appended to `items`.
void BuildCanvasItems(const Canvas& canvas, const UiDrawOptions& options,
                      std::vector<UiDrawItem>& items);

// The world items seen through a camera, turned into screen items (pixels, origin bottom left)
// and put before the screen items, farthest canvas first (a canvas keeps its own order). Items
// reaching behind the camera are dropped.
void ProjectWorldItems(UiDrawList& list, const Mat4& viewProjection, Vec2 viewportPixels);
// One world item seen through the camera, as ProjectWorldItems turns it; false (and the item
// is not to be drawn) when part of it is behind the camera. `depth` is its canvas's distance
// along the view, the same for every item of one canvas.
bool ProjectWorldItem(UiDrawItem& item, const Mat4& viewProjection, Vec2 viewportPixels,
                      float& depth);

}  // namespace engine
