#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Draws a UI draw list with the renderer's overlay quads. The plain rectangle and the panel use
// the overlay's own rounding; every other sprite shape is painted once into a texture; a text is
// rasterised with Font into a texture that lives while the text is shown. The overlay has no
// rotation, so a rotated item is drawn upright around its centre, and its radial fill always
// turns clockwise from twelve o'clock. World items must be projected first (ProjectWorldItems);
// any left are skipped. The assets must outlive the overlay, which frees its textures.
class UiOverlay {
  public:
    static constexpr int kSpriteTextureSize = 128;
    static constexpr int kMaxTextPixels = 256;

    // Throws FontError naming the path when the font cannot be read.
    explicit UiOverlay(RenderAssets& assets, std::string fontPath = kDefaultFontPath);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // A texture for images whose sprite names no shape.
    void SetTexture(const std::string& key, TextureHandle texture) { named_[key] = texture; }

    // Appends the list's screen items to the frame's overlay, in order.
    void Append(const UiDrawList& list, std::vector<OverlayQuad>& overlay);

  private:
    struct TextEntry {
        TextureHandle texture;
        Vec2 size;
        bool used = false;
    };

    void AppendImage(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    void AppendText(const UiDrawItem& item, std::vector<OverlayQuad>& overlay);
    TextureHandle ShapeTexture(const std::string& sprite);
    const TextEntry& TextTexture(const std::string& text, int pixelSize);
    const Font& FontOfSize(int pixelSize);
    void ReleaseUnusedTexts();

    RenderAssets& assets_;
    std::string fontPath_;
    std::unordered_map<std::string, TextureHandle> named_;
    std::unordered_map<std::string, TextureHandle> shapes_;
    std::map<int, std::unique_ptr<Font>> fonts_;
    std::map<std::pair<std::string, int>, TextEntry> texts_;
    std::vector<TextureHandle> freeTextures_;
};

}  // namespace engine
