#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawCache.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/gl/UiAtlas.h"

namespace engine {

// Draws a UI draw list with the renderer's overlay quads, all from one atlas: the plain
// rectangle and the panel are its white block with the overlay's own rounding, every other
// sprite shape is painted into it once, and a text is laid out glyph by glyph from glyphs
// rasterised once per pixel size. A text seen in the world changes size as the camera moves, so
// it is rasterised at the nearest smaller of a few fixed sizes and scaled up (scaling down would
// drop thin strokes): walking adds no glyphs.
// Its glyphs are rasterised, the first time it needs them, at the sizes next to its own too (two
// thirds to one and a half of it): as the camera moves it finds them there, and the atlas is not
// sent again in a frame where no text changed. A screen text scaled by its element (popping in,
// a held button) is drawn from its glyphs at rest, scaled, so its changing size adds none.
// When the atlas is full it starts over, so it never grows. The overlay has no rotation, so a
// rotated item is drawn upright around its centre, and its radial fill always turns clockwise
// from twelve o'clock. World items must be projected first (ProjectWorldItems); any left are
// skipped. The assets must outlive the overlay, which frees its textures.
class UiOverlay {
  public:
    static constexpr int kSpriteTextureSize = 128;
    static constexpr int kMaxTextPixels = 128;
    static constexpr int kLargestPrefetch = 64;
    // A quarter apart, so that no text is stretched by more than that.
    static constexpr int kWorldTextSizes[] = {
        4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, kMaxTextPixels};

    // Throws FontError naming the path when the font cannot be read.
    explicit UiOverlay(RenderAssets& assets, std::string fontPath = kDefaultFontPath);
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // A texture for images whose sprite names no shape.
    void SetTexture(const std::string& key, TextureHandle texture) { named_[key] = texture; }

    // Appends the list's screen items to the frame's overlay, in order.
    void Append(const UiDrawList& list, std::vector<OverlayQuad>& overlay);
    // Appends the canvases' items (UiDrawCache): the world canvases seen through the camera
    // first, farthest first, then the screen canvases in order, as ProjectWorldItems orders a
    // list. The quads of each canvas are kept: a canvas whose items are unchanged (and, for a
    // world canvas, seen through the same camera and viewport) adds the quads it added last.
    void Append(const std::vector<const UiCanvasDraw*>& canvases, const Mat4& viewProjection,
                Vec2 viewport, std::vector<OverlayQuad>& overlay);
    enum class Prepared { All, OutOfBudget, AtlasFull };
    // Rasterises the glyphs of `text` at the pixel size a screen text of `fontSize` output
    // pixels is drawn at, unless it has them: a text shown later finds them ready. At most
    // `budget` new ones, counted off it. A full atlas stops it (nothing starts over for it).
    // They are sent with the first frame that draws one of them, not before.
    Prepared Prepare(float fontSize, std::string_view text, int& budget);
    // The same for a text seen in the world, at each of its fixed sizes up to the largest
    // prefetched: walking up to it then finds every size it takes there.
    Prepared PrepareWorld(std::string_view text, int& budget);
    // The sprite's shape painted ahead, the same way. It takes a frame's whole budget: painting
    // one is the work of some tens of glyphs.
    Prepared PrepareShape(const std::string& sprite, int& budget);
    // Sends what was made ahead and not drawn yet, so that no later frame has to.
    void PublishPrepared() { atlas_.Publish(); }
    // Canvases the last Append laid out afresh rather than taking their kept quads.
    int laidOut() const { return laidOut_; }

    const UiAtlas& atlas() const { return atlas_; }
    // The pixel size a text of that wanted size is rasterised at: itself, or for a text seen
    // in the world the nearest smaller fixed size.
    static int RasterSize(int wanted, bool projected);

  private:
    struct Glyph {
        UiAtlas::Region region;
        Vec2 size{0.0f};  // of its image, pixels
        int left = 0;
        int advance = 0;
        bool ink = false;
        bool provided = false;
    };

    // A canvas's quads as last laid out, and what they were laid out from.
    struct Laid {
        std::uint64_t version = 0;
        int generation = -1;
        bool world = false;
        Mat4 viewProjection{0.0f};
        Vec2 viewport{0.0f};
        float depth = 0.0f;
        std::vector<OverlayQuad> quads;
        bool seen = false;
    };

    bool AppendAll(const UiDrawList& list, std::vector<OverlayQuad>& overlay);
    bool LayOutAll(const std::vector<const UiCanvasDraw*>& canvases, const Mat4& viewProjection,
                   Vec2 viewport);
    bool LayOut(const UiCanvasDraw& draw, const Mat4& viewProjection, Vec2 viewport, Laid& laid);
    bool AppendItem(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    bool AppendImage(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    bool AppendText(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    const UiAtlas::Region* ShapeRegion(const std::string& sprite);
    // Fixed sizes from `from` to `to` to rasterise with a missing glyph.
    struct Prefetch {
        int from = 0;
        int to = 0;
    };
    const Glyph* GlyphOf(int pixelSize, char32_t codePoint, const Prefetch& also);
    const Glyph* MakeGlyph(int pixelSize, char32_t codePoint);
    Prepared PrepareAt(int pixelSize, std::string_view text, int& budget);
    const Font& FontOfSize(int pixelSize);
    void StartOver();

    RenderAssets& assets_;
    std::string fontPath_;
    UiAtlas atlas_;
    std::unordered_map<std::string, TextureHandle> named_;
    std::unordered_map<std::string, UiAtlas::Region> shapes_;
    std::map<int, std::unique_ptr<Font>> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by pixel size and code point
    std::unordered_map<std::uint64_t, Laid> laid_;     // by UiCanvasDraw::id
    std::vector<const Laid*> worldOrder_;
    std::vector<UiDrawItem> projected_;
    int generation_ = 0;  // moves on each time the atlas starts over
    int laidOut_ = 0;
};

}  // namespace engine
