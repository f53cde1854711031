#include "engine/ui/gl/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int kSamples = 4;  // per pixel along each axis

// Sample columns [first, last] of one sample row that a triangle covers.
struct Span {
    int first = 0;
    int last = -1;
};

// Where the row at height `y` crosses the triangle's edges. Rows are walked span by span rather
// than testing every sample of the bounding box: thin fan triangles of round shapes would
// otherwise test a box many times their area.
Span RowSpan(const SpriteTriangle& t, float y, int n) {
    float lo = 2.0f;
    float hi = -1.0f;
    for (int i = 0; i < 3; ++i) {
        const Vec2 a = t.p[i];
        const Vec2 b = t.p[(i + 1) % 3];
        if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
        if (a.y == b.y) {
            lo = std::min({lo, a.x, b.x});
            hi = std::max({hi, a.x, b.x});
            continue;
        }
        const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    if (hi < lo) return {};
    // Columns whose centres (x + 0.5) / n lie inside [lo, hi].
    Span span{static_cast<int>(std::ceil(lo * n - 0.5f)),
              static_cast<int>(std::floor(hi * n - 0.5f))};
    span.first = std::max(span.first, 0);
    span.last = std::min(span.last, n - 1);
    return span;
}

}  // namespace

Image RasterizeSprite(const SpriteGeometry& geometry, int size) {
    const int n = size * kSamples;
    // Sample rows run top down.
    struct Rows {
        int first = 0;
        int last = -1;
    };
    std::vector<Rows> rows(geometry.size());
    for (std::size_t i = 0; i < geometry.size(); ++i) {
        const SpriteTriangle& t = geometry[i];
        const float lo = std::min({t.p[0].y, t.p[1].y, t.p[2].y});
        const float hi = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
        rows[i] = {std::max(0, static_cast<int>(std::floor((1.0f - hi) * n))),
                   std::min(n - 1, static_cast<int>(std::ceil((1.0f - lo) * n)))};
    }
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    // One row of pixels at a time: its sample rows stay in the cache, where the samples of the
    // whole image (a megabyte at 128 pixels) would be written once and read back from memory.
    // Shade of the topmost triangle per sample; negative where nothing covers it.
    std::vector<float> band(static_cast<std::size_t>(kSamples) * n);
    for (int py = 0; py < size; ++py) {
        std::fill(band.begin(), band.end(), -1.0f);
        const int top = py * kSamples;
        for (std::size_t i = 0; i < geometry.size(); ++i) {
            const int y0 = std::max(rows[i].first, top);
            const int y1 = std::min(rows[i].last, top + kSamples - 1);
            for (int y = y0; y <= y1; ++y) {
                const Span span = RowSpan(geometry[i], 1.0f - (y + 0.5f) / n, n);
                float* row = band.data() + static_cast<std::size_t>(y - top) * n;
                if (span.first <= span.last)
                    std::fill(row + span.first, row + span.last + 1, geometry[i].shade);
            }
        }
        for (int px = 0; px < size; ++px) {
            int covered = 0;
            float shade = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float s = band[static_cast<std::size_t>(sy) * n + px * kSamples + sx];
                    if (s < 0.0f) continue;
                    ++covered;
                    shade += s;
                }
            std::uint8_t* out = image.pixel(px, py);
            const float grey = covered ? shade / covered : 1.0f;
            out[0] = out[1] = out[2] = static_cast<std::uint8_t>(std::lround(grey * 255.0f));
            out[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    }
    return image;
}

}  // namespace engine
