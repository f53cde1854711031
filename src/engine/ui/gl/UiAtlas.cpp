/*
 * Packs images into one square texture and keeps a CPU copy of its pixels. Add finds a place on
 * the skyline, copies the image in and marks the touched rows; nothing added reaches the texture
 * until Publish sends it. Clear starts the packing over, after which regions handed out earlier no
 * longer match the pixels.
 */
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
    // addTexture has just been given all the pixels, so the full upload Clear asked for is not
    // due.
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
    // The centre of the white block, two pixels in from each edge, so filtering there meets only
    // white neighbours.
    white_ = Vec2(kWhiteSide * 0.5f / kSize);
    skyline_ = {{0, kWhiteSide, kWhiteSide}, {kWhiteSide, 0, kSize - kWhiteSide}};
    top_ = kWhiteSide;
    whole_ = true;
}

// Tries each span's left end and keeps the lowest resting height, leftmost on a tie. A box rests
// on the tallest span under it: beside the fresh white block, width 10 rests at 4 from x 0 but at
// 0 from x 4, so x 4 wins.
std::optional<UiAtlas::Spot> UiAtlas::SpotFor(int width, int height) const {
    std::optional<Spot> best;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int x = skyline_[i].x;
        // Spans run left to right, so later ones cannot fit either.
        if (x + width > kSize) break;
        int y = 0;
        for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < x + width; ++j)
            y = std::max(y, skyline_[j].y);
        if (y + height <= kSize && (!best || y < best->y)) best = Spot{x, y};
    }
    return best;
}

void UiAtlas::Raise(Spot at, int width, int height) {
    std::vector<Span> raised;
    raised.reserve(skyline_.size() + 2);
    const int end = at.x + width;
    for (const Span& span : skyline_) {
        const int spanEnd = span.x + span.width;
        if (spanEnd <= at.x || span.x >= end) {
            raised.push_back(span);
            continue;
        }
        if (span.x < at.x) raised.push_back({span.x, span.y, at.x - span.x});
        // Only the span holding at.x emits the raised piece, so a box across several spans adds it
        // once.
        if (span.x <= at.x) raised.push_back({at.x, at.y + height, width});
        if (spanEnd > end) raised.push_back({end, span.y, spanEnd - end});
    }
    // Neighbours of one height are one span, so the skyline stays short.
    skyline_.clear();
    for (const Span& span : raised) {
        if (!skyline_.empty() && skyline_.back().y == span.y)
            skyline_.back().width += span.width;
        else
            skyline_.push_back(span);
    }
    top_ = std::max(top_, at.y + height);
}

std::optional<UiAtlas::Region> UiAtlas::Add(const Image& image) {
    const int w = image.width + 2 * kBorder;
    const int h = image.height + 2 * kBorder;
    if (image.width <= 0 || image.height <= 0 || w > kSize || h > kSize) return std::nullopt;
    const std::optional<Spot> at = SpotFor(w, h);
    if (!at) return std::nullopt;
    Blit(image, at->x + kBorder, at->y + kBorder);
    Raise(*at, w, h);
    // The region leaves out the border, so a quad samples just the image.
    const Vec2 min(static_cast<float>(at->x + kBorder), static_cast<float>(at->y + kBorder));
    const Region region{min / float(kSize),
                        (min + Vec2(float(image.width), float(image.height))) / float(kSize),
                        ++serial_};
    // An empty range is replaced, not merged, or its zero start would drag in all rows from the
    // top.
    if (dirtyEnd_ <= dirtyFirst_) {
        dirtyFirst_ = at->y;
        dirtyEnd_ = at->y + h;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, at->y);
        dirtyEnd_ = std::max(dirtyEnd_, at->y + h);
    }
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
