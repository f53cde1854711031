#include "engine/ui/gl/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr int kBorder = 1;
constexpr int kWhiteSide = 4;
}  // namespace

UiAtlas::UiAtlas(RenderAssets& assets) : assets_(assets) {
    pixels_ = Image{kSize, kSize, std::vector<std::uint8_t>(std::size_t(kSize) * kSize * 4, 0)};
    Clear();
    // Plain quads draw from the white block before anything else is added.
    texture_ = assets_.addTexture(pixels_);
    whole_ = false;
}

UiAtlas::~UiAtlas() {
    assets_.removeTexture(texture_);
}

void UiAtlas::Clear() {
    std::fill(pixels_.rgba.begin(), pixels_.rgba.end(), std::uint8_t{0});
    for (int y = 0; y < kWhiteSide; ++y)
        for (int x = 0; x < kWhiteSide; ++x)
            std::memset(pixels_.pixel(x, y), 255, 4);
    white_ = Vec2(kWhiteSide * 0.5f / kSize);
    shelfX_ = kWhiteSide;
    shelfY_ = 0;
    shelfHeight_ = kWhiteSide;
    whole_ = true;
}

std::optional<UiAtlas::Region> UiAtlas::Add(const Image& image) {
    const int w = image.width + 2 * kBorder;
    const int h = image.height + 2 * kBorder;
    if (image.width <= 0 || image.height <= 0 || w > kSize || h > kSize) return std::nullopt;
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize) return std::nullopt;
    Blit(image, shelfX_ + kBorder, shelfY_ + kBorder);
    const Vec2 min(static_cast<float>(shelfX_ + kBorder), static_cast<float>(shelfY_ + kBorder));
    const Region region{min / float(kSize),
                        (min + Vec2(float(image.width), float(image.height))) / float(kSize),
                        ++serial_};
    if (dirtyEnd_ <= dirtyFirst_) {
        dirtyFirst_ = shelfY_;
        dirtyEnd_ = shelfY_ + h;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, shelfY_);
        dirtyEnd_ = std::max(dirtyEnd_, shelfY_ + h);
    }
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return region;
}

void UiAtlas::Blit(const Image& image, int x0, int y0) {
    // The border repeats the edge pixels, as clamping a texture of its own would.
    for (int y = -kBorder; y < image.height + kBorder; ++y) {
        const int sy = std::clamp(y, 0, image.height - 1);
        for (int x = -kBorder; x < image.width + kBorder; ++x) {
            const int sx = std::clamp(x, 0, image.width - 1);
            std::memcpy(pixels_.pixel(x0 + x, y0 + y), image.pixel(sx, sy), 4);
        }
    }
}

void UiAtlas::Publish() {
    if (!whole_ && dirtyEnd_ <= dirtyFirst_) return;
    // What was added lies in a band of shelves: only those rows go.
    if (whole_) {
        assets_.setTexture(texture_, pixels_);
    } else {
        assets_.setTextureRows(texture_, dirtyFirst_, dirtyEnd_ - dirtyFirst_,
                               pixels_.pixel(0, dirtyFirst_));
    }
    whole_ = false;
    dirtyFirst_ = dirtyEnd_ = 0;
    publishedSerial_ = serial_;
    ++publishCount_;
}

void UiAtlas::PublishUsed() {
    if (used_) Publish();
    used_ = false;
}

}  // namespace engine
