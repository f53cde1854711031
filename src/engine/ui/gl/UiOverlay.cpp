#include "engine/ui/gl/UiOverlay.h"

#include <cmath>

#include "engine/ui/SpriteShapes.h"
#include "engine/ui/gl/SpriteRaster.h"

namespace engine {
namespace {

float Length(Vec2 v) {
    return std::sqrt(glm::dot(v, v));
}

// The item's rectangle as an upright box: its bounds, or for a turned item its own size around
// its centre.
UiRect UprightBox(const UiQuad& quad) {
    const float lx = Length(quad.axisX);
    const float ly = Length(quad.axisY);
    const bool upright =
        std::abs(quad.axisX.y) <= 1e-4f * lx && std::abs(quad.axisY.x) <= 1e-4f * ly;
    const UiRect bounds = quad.Bounds();
    if (upright) return bounds;
    const Vec2 size(lx, ly);
    return {bounds.center() - size * 0.5f, size};
}

// The direction of the quad's x axis; screen right for an upright or degenerate one.
Vec2 RightOf(const UiQuad& quad) {
    const float lx = Length(quad.axisX);
    return lx > 0.0f ? quad.axisX / lx : Vec2(1.0f, 0.0f);
}

}  // namespace

UiOverlay::UiOverlay(RenderAssets& assets, std::string fontPath)
    : assets_(assets), fontPath_(std::move(fontPath)) {
    FontOfSize(32);  // fails here, once, when the font is missing
}

UiOverlay::~UiOverlay() {
    for (const auto& [name, texture] : shapes_)
        assets_.removeTexture(texture);
    for (const auto& [key, entry] : texts_)
        assets_.removeTexture(entry.texture);
}

void UiOverlay::Append(const UiDrawList& list, std::vector<OverlayQuad>& overlay) {
    for (const UiDrawItem& item : list.items) {
        if (item.space != UiSpace::Screen) continue;
        if (item.kind == UiDrawKind::Text) {
            AppendText(item, overlay);
        } else {
            AppendImage(item, overlay);
        }
    }
    ReleaseUnusedTexts();
}

void UiOverlay::AppendImage(const UiDrawItem& item, std::vector<OverlayQuad>& overlay) {
    const UiRect box = UprightBox(item.quad);
    const UiRect& window = item.unitWindow;
    OverlayQuad q;
    q.right = item.upright ? Vec2(1.0f, 0.0f) : RightOf(item.quad);
    q.size = window.size * box.size;
    // A cropped window sits off the box's centre along the box's own, possibly turned, axes.
    const Vec2 offset = (window.center() - Vec2(0.5f)) * box.size;
    const Vec2 up(-q.right.y, q.right.x);
    q.position = box.center() + offset.x * q.right + offset.y * up - q.size * 0.5f;
    q.color = item.color;
    // Overlay texture rows run from the top; the unit window's y runs up.
    q.uvMin = {window.min.x, 1.0f - window.max().y};
    q.uvMax = {window.max().x, 1.0f - window.min.y};
    if (item.radial) q.radialFill = item.radial->amount;
    if (!item.texture.empty()) {
        const auto named = named_.find(item.texture);
        if (named != named_.end()) q.texture = named->second;
    } else if (item.sprite == "panel") {
        const float scale = item.unitScale > 0.0f ? item.unitScale : 1.0f;
        q.cornerRadius = SpriteShapes::PanelCornerRadius(box.size / scale) * scale;
    } else if (item.sprite != "white") {
        q.texture = ShapeTexture(item.sprite);
    }
    overlay.push_back(q);
}

void UiOverlay::AppendText(const UiDrawItem& item, std::vector<OverlayQuad>& overlay) {
    const int wanted = static_cast<int>(std::lround(item.fontSize));
    if (wanted < 1) return;
    // A world-space text right in front of the camera asks for any size: it is rasterised at
    // most this large and stretched, rather than asking the font for thousands of pixels.
    const int pixelSize = std::min(wanted, kMaxTextPixels);
    const TextEntry& entry = TextTexture(item.text, pixelSize);
    const float stretch = wanted > pixelSize ? item.fontSize / static_cast<float>(pixelSize) : 1.0f;
    const UiRect placed = AlignText(UprightBox(item.quad), entry.size * stretch, item.alignment);
    OverlayQuad q;
    q.position = placed.min;
    q.size = placed.size;
    q.color = item.color;
    q.texture = entry.texture;
    overlay.push_back(q);
}

TextureHandle UiOverlay::ShapeTexture(const std::string& sprite) {
    const auto found = shapes_.find(sprite);
    if (found != shapes_.end()) return found->second;
    const TextureHandle texture =
        assets_.addTexture(RasterizeSprite(SpriteShapes::Build(sprite), kSpriteTextureSize));
    shapes_.emplace(sprite, texture);
    return texture;
}

const UiOverlay::TextEntry& UiOverlay::TextTexture(const std::string& text, int pixelSize) {
    auto key = std::make_pair(text, pixelSize);
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        Image image = FontOfSize(pixelSize).render(text);
        const Vec2 size(static_cast<float>(image.width), static_cast<float>(image.height));
        TextureHandle texture;
        if (freeTextures_.empty()) {
            texture = assets_.addTexture(std::move(image));
        } else {
            texture = freeTextures_.back();
            freeTextures_.pop_back();
            assets_.setTexture(texture, std::move(image));
        }
        found = texts_.emplace(std::move(key), TextEntry{texture, size}).first;
    }
    found->second.used = true;
    return found->second;
}

const Font& UiOverlay::FontOfSize(int pixelSize) {
    auto& font = fonts_[pixelSize];
    if (!font) font = std::make_unique<Font>(pixelSize, fontPath_);
    return *font;
}

// Texts not drawn this time give their textures back for the next new text.
void UiOverlay::ReleaseUnusedTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        assets_.removeTexture(it->second.texture);
        freeTextures_.push_back(it->second.texture);
        it = texts_.erase(it);
    }
}

}  // namespace engine
