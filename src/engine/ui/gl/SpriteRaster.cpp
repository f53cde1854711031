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
    // Shade of the topmost triangle per sample; negative where nothing covers it.
    std::vector<float> samples(static_cast<std::size_t>(n) * n, -1.0f);
    for (const SpriteTriangle& t : geometry) {
        const float lo = std::min({t.p[0].y, t.p[1].y, t.p[2].y});
        const float hi = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
        // Sample rows run top down.
        const int y0 = std::max(0, static_cast<int>(std::floor((1.0f - hi) * n)));
        const int y1 = std::min(n - 1, static_cast<int>(std::ceil((1.0f - lo) * n)));
        for (int y = y0; y <= y1; ++y) {
            const Span span = RowSpan(t, 1.0f - (y + 0.5f) / n, n);
            float* row = samples.data() + static_cast<std::size_t>(y) * n;
            if (span.first <= span.last) std::fill(row + span.first, row + span.last + 1, t.shade);
        }
    }
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int covered = 0;
            float shade = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float s = samples[static_cast<std::size_t>(py * kSamples + sy) * n +
                                            px * kSamples + sx];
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
