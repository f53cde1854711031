#include "engine/ui/gl/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int kSamples = 4;  // per pixel along each axis

float Edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Inside(const SpriteTriangle& t, Vec2 p) {
    const float e0 = Edge(t.p[0], t.p[1], p);
    const float e1 = Edge(t.p[1], t.p[2], p);
    const float e2 = Edge(t.p[2], t.p[0], p);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

}  // namespace

Image RasterizeSprite(const SpriteGeometry& geometry, int size) {
    const int n = size * kSamples;
    // Shade of the topmost triangle per sample; negative where nothing covers it.
    std::vector<float> samples(static_cast<std::size_t>(n) * n, -1.0f);
    for (const SpriteTriangle& t : geometry) {
        Vec2 lo = glm::min(t.p[0], glm::min(t.p[1], t.p[2]));
        Vec2 hi = glm::max(t.p[0], glm::max(t.p[1], t.p[2]));
        // Sample columns x and rows y (top down) whose centres may fall in the triangle.
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * n)));
        const int x1 = std::min(n - 1, static_cast<int>(std::ceil(hi.x * n)));
        const int y0 = std::max(0, static_cast<int>(std::floor((1.0f - hi.y) * n)));
        const int y1 = std::min(n - 1, static_cast<int>(std::ceil((1.0f - lo.y) * n)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p((x + 0.5f) / n, 1.0f - (y + 0.5f) / n);
                if (Inside(t, p)) samples[static_cast<std::size_t>(y) * n + x] = t.shade;
            }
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
