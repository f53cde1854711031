#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/gl/UiAtlas.h"

namespace engine {

// Draws a UI draw list with the renderer's overlay quads, all from one atlas: the plain
// rectangle and the panel are its white block with the overlay's own rounding, every other
// sprite shape is painted into it once, and a text is laid out glyph by glyph from glyphs
// rasterised once per pixel size. A text seen in the world changes size as the camera moves, so
// it is rasterised at the nearest smaller of a few fixed sizes and scaled up (scaling down would
// drop thin strokes): walking adds no glyphs.
// When the atlas is full it starts over, so it never grows. The overlay has no rotation, so a
// rotated item is drawn upright around its centre, and its radial fill always turns clockwise
// from twelve o'clock. World items must be projected first (ProjectWorldItems); any left are
// skipped. The assets must outlive the overlay, which frees its textures.
class UiOverlay {
  public:
    static constexpr int kSpriteTextureSize = 128;
    static constexpr int kMaxTextPixels = 128;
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

    const UiAtlas& atlas() const { return atlas_; }
    // The pixel size a text of that wanted size is rasterised at.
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

    bool AppendAll(const UiDrawList& list, std::vector<OverlayQuad>& overlay);
    bool AppendImage(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    bool AppendText(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    const UiAtlas::Region* ShapeRegion(const std::string& sprite);
    const Glyph* GlyphOf(int pixelSize, char32_t codePoint);
    const Font& FontOfSize(int pixelSize);
    void StartOver();

    RenderAssets& assets_;
    std::string fontPath_;
    UiAtlas atlas_;
    std::unordered_map<std::string, TextureHandle> named_;
    std::unordered_map<std::string, UiAtlas::Region> shapes_;
    std::map<int, std::unique_ptr<Font>> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by pixel size and code point
};

}  // namespace engine
